// The parts of an explanation written out, in each form of the output: plain
// text for people (text_output.cpp), JSON lines for tools (json_output.cpp).
// Each appends to out. A file's story keeps the text of each of its visits
// with the visit, to be written again for the next file that made it.
#ifndef PONDEL_CHECK_EXPLAIN_OUTPUT_H
#define PONDEL_CHECK_EXPLAIN_OUTPUT_H

#include <string>

#include "check/explain/explanation.h"

// Before the files: the settings and the splash. Between the files and the
// steps: the heading of the steps (text only). After the steps: the summary.
void WriteHeaderText(const Explanation& explanation, std::string* out);
void WriteFileText(const FileStory& file, MaskVisits* visits, std::string* out);
void WriteStepsHeadingText(std::string* out);
void WriteCommandText(const CommandStory& command, std::string* out);
void WriteMessageText(const Recorded& message, std::string* out);
void WriteEndText(const Explanation& explanation, std::string* out);

void WriteHeaderJson(const Explanation& explanation, std::string* out);
void WriteFileJson(const FileStory& file, MaskVisits* visits, std::string* out);
void WriteCommandJson(const CommandStory& command, std::string* out);
void WriteMessageJson(const Recorded& message, std::string* out);
void WriteEndJson(const Explanation& explanation, std::string* out);

#endif
