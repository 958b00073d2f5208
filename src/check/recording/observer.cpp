// The observer of platform.h in pondel-check: every decision the real stages
// tell goes into the record (or to its listener), in order.
#include "check/recording/recording.h"
#include "platform/platform.h"

// Each function copies what it is told into a Recorded of its own kind, leaving other kinds'
// fields at their defaults, and hands it to Record, which calls the listener's event or appends to
// the record. Texts copied this way must not be null.
void ObservePatternSection(const char* section, bool hasMask) {
    Recorded event;
    event.kind = kRecordedPattern;
    event.section = section;
    event.hasMask = hasMask;
    Record(event);
}

void ObserveMaskTest(const char* section, int argument, const char* name, const char* key,
                     const char* mask, MaskTestResult result) {
    const RecordListener& listener = TheRecording().listener;
    // Returning here keeps a test from being told twice; a listener with only event set still gets
    // it through Record. The pointers are the caller's, so a listener copies what it keeps.
    if (listener.maskTest != nullptr) {
        listener.maskTest(listener.context, section, argument, name, key, mask, result);
        return;
    }
    Recorded event;
    event.kind = kRecordedMask;
    event.section = section;
    event.argument = argument;
    event.testedName = name;
    event.maskKey = key;
    event.mask = mask;
    event.maskResult = result;
    Record(event);
}

void ObserveListEntry(const char* section, int argument, const char* entry, ListAdd added) {
    Recorded event;
    event.kind = kRecordedEntry;
    event.section = section;
    event.argument = argument;
    event.entry = entry;
    // The entry is stored whatever added says, so readers must look at both.
    event.added = added;
    Record(event);
}

void ObserveCommand(const char* section, const char* commandTemplate, const char* commandLine) {
    Recorded event;
    event.kind = kRecordedCommand;
    event.section = section;
    event.commandTemplate = commandTemplate;
    event.commandLine = commandLine;
    Record(event);
}
