// The record of one run that pondel-check makes in Pondel's place: what the
// real stages decided (told through the observer of platform.h) and what they
// asked of the system (starts, changes of directory, dialogs, writes), in the
// order it happened, with nothing started and nothing written.
#ifndef PONDEL_CHECK_RECORDING_RECORDING_H
#define PONDEL_CHECK_RECORDING_RECORDING_H

#include <cstdint>
#include <string>
#include <vector>

#include "check/check_system.h"

enum RecordedKind {
    kRecordedPattern = 0,    // section, result: 1 has MaskStr1, 0 ends the patterns
    kRecordedMask = 1,       // section, argument, name, key, text (the mask), result
    kRecordedEntry = 2,      // section, argument, text (the entry), result (ListAdd)
    kRecordedCommand = 3,    // section in use, key (the template), text (the command line)
    kRecordedDirectory = 4,  // text (the directory asked for), result, name (reached)
    kRecordedStart = 5,      // text (the command line), showState, name (its directory), search
    kRecordedMessage = 6,    // pieces, key (the caption), messageKind, result (the answer)
    kRecordedWrite = 7,      // section, key, text (the value): refused
};

struct RecordedPiece {
    std::string bytes;
    int isFixedText;
};

struct Recorded {
    int kind = kRecordedPattern;  // an enum RecordedKind value
    std::string section;
    std::string key;
    std::string name;
    std::string text;
    int argument = -1;
    int result = 0;
    int32_t showState = -1;
    int messageKind = 0;
    std::vector<RecordedPiece> pieces;
    ProgramSearch search;
};

struct Recording {
    std::vector<Recorded> events;
    std::string pondelPath;        // whose starts are recorded (the programs' search)
    std::string startingDirectory;
    std::string currentDirectory;  // follows the recorded changes
    std::vector<uint32_t> timerIntervals;
    int formShown = 0;
};

// The one record the recording platform writes into.
Recording& TheRecording();

// Starts a new record: nothing recorded, the current directory as given.
void ResetRecording(const char* pondelPath, const std::string& currentDirectory);

#endif
