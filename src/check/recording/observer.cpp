// The observer of platform.h in pondel-check: every decision the real stages
// tell goes into the record, in order.
#include "check/recording/recording.h"
#include "platform/platform.h"

void ObservePatternSection(const char* section, int hasMask) {
    Recorded event;
    event.kind = kRecordedPattern;
    event.section = section;
    event.result = hasMask;
    TheRecording().events.push_back(event);
}

void ObserveMaskTest(const char* section, int argument, const char* name, const char* key,
                     const char* mask, int result) {
    Recorded event;
    event.kind = kRecordedMask;
    event.section = section;
    event.argument = argument;
    event.name = name;
    event.key = key;
    event.text = mask;
    event.result = result;
    TheRecording().events.push_back(event);
}

void ObserveListEntry(const char* section, int argument, const char* entry, int added) {
    Recorded event;
    event.kind = kRecordedEntry;
    event.section = section;
    event.argument = argument;
    event.text = entry;
    event.result = added;
    TheRecording().events.push_back(event);
}

void ObserveCommand(const char* section, const char* commandTemplate, const char* commandLine) {
    Recorded event;
    event.kind = kRecordedCommand;
    event.section = section;
    event.key = commandTemplate;
    event.text = commandLine;
    TheRecording().events.push_back(event);
}
