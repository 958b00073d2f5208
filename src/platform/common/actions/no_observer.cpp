// The product's observer: the dispatch's decisions are told to no one. Only
// pondel-check, which explains a run instead of performing it, listens.
#include "platform/platform.h"

void ObservePatternSection(const char*, bool) {}

void ObserveMaskTest(const char*, int, const char*, const char*, const char*, MaskTestResult) {}

void ObserveListEntry(const char*, int, const char*, ListAdd) {}

void ObserveCommand(const char*, const char*, const char*) {}

void ObserveProgramChoice(const ProgramChoiceAccount&, const ProgramStart&, int32_t) {}
