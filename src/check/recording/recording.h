// The record of one run that pondel-check makes in Pondel's place: what the
// real stages decided (told through the observer of platform.h) and what they
// asked of the system (starts, changes of directory, dialogs, writes, the
// settings folder), in the order it happened, with nothing started and
// nothing written.
#ifndef PONDEL_CHECK_RECORDING_RECORDING_H
#define PONDEL_CHECK_RECORDING_RECORDING_H

#include <cstdint>
#include <string>
#include <vector>

#include "check/check_system.h"
#include "check/program_search.h"
#include "platform/platform.h"

enum RecordedKind {
    kRecordedPattern = 0,    // the pattern stage opened a section
    kRecordedMask = 1,       // an argument met a mask
    kRecordedEntry = 2,      // an argument was offered to a file list
    kRecordedCommand = 3,    // the launcher built a command line
    kRecordedDirectory = 4,  // a change of the current directory
    kRecordedStart = 5,      // a start
    kRecordedMessage = 6,    // a dialog, answered as Escape answers it
    kRecordedWrite = 7,      // a write of the settings file, refused
    kRecordedFolder = 8,     // the settings file's folder to be made, refused
};

struct RecordedPiece {
    std::string bytes;
    TextKind kind;
};

// One event; each kind uses the fields named after it.
struct Recorded {
    RecordedKind kind = kRecordedPattern;
    // Pattern, mask, entry and write: the section; command: the section in use.
    std::string section;
    int argument = -1;  // mask and entry: the argument's index in argv

    bool hasMask = false;  // pattern: MaskStr1 is set (false: the patterns end)

    std::string testedName;  // mask: the name the argument is tested as
    std::string maskKey;     // mask: MaskStrN
    std::string mask;
    MaskTestResult maskResult = kMaskDoesNotMatch;

    std::string entry;  // entry: the text it was written as ("" when not added)
    ListAdd added = kListAdded;

    std::string commandTemplate;  // command
    std::string commandLine;      // command
    // start: each run's argument vector, where the system hands one over
    // (a start that fails: what the command line would give, as its one run)
    std::vector<std::vector<std::string>> runArguments;

    std::string directoryAsked;  // directory
    bool directoryChanged = false;
    std::string directoryReached;  // when changed

    std::string startDirectory;  // start: the directory it starts in
    int32_t showState = -1;
    ProgramSearch search;

    std::string caption;  // message
    MessageKind messageKind = kNoticeOk;
    MessageAnswer answer = kAnswerNone;
    std::vector<RecordedPiece> pieces;

    std::string writeKey;  // write
    std::string writeValue;

    std::string folderFor;  // folder: the settings file whose folder would be made
};

// Where the events go instead of the record: the explanation of a run takes
// each as it comes and keeps only what it still has to write, so that a run
// of many files over many masks is never held whole. A mask test, the event
// a run makes most of, comes as it is told, without being copied.
struct RecordListener {
    void (*event)(void* context, const Recorded& event);
    void (*maskTest)(void* context, const char* section, int argument, const char* testedName,
                     const char* key, const char* mask, MaskTestResult result);
    void* context;
};

struct Recording {
    std::vector<Recorded> events;  // when there is no listener
    RecordListener listener = {nullptr, nullptr, nullptr};
    std::string pondelPath;        // whose starts are recorded (the programs' search)
    std::string startingDirectory;
    std::string currentDirectory;  // follows the recorded changes
    std::vector<uint32_t> timerIntervals;
    int formShown = 0;  // how often the splash was shown
};

// The one record the recording platform writes into.
Recording& TheRecording();

// Starts a new record: nothing recorded, the current directory as given, no
// listener.
void ResetRecording(const char* pondelPath, const std::string& currentDirectory);

// From now on the events go to listener, not into the record.
void ListenToRecording(const RecordListener& listener);

// Records event, or tells the listener.
void Record(const Recorded& event);

#endif
