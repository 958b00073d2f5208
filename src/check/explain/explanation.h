// An explained run, told as the run goes: the record's events come one by
// one (the recording's listener), and what they tell is written out as soon
// as it is whole: a file's story (the masks it met, the list that took it)
// once its command is built and every file before it is written, a step (a
// command, a message) once it is complete and every file is written; until
// then a step waits, written. Nothing is kept of what is written, and what a
// file met is kept once for all the files that met the same (mask_visits.h),
// so the explanation of many files over many masks takes little memory.
#ifndef PONDEL_CHECK_EXPLAIN_EXPLANATION_H
#define PONDEL_CHECK_EXPLAIN_EXPLANATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "check/explain/mask_visits.h"
#include "check/output_stream.h"
#include "check/recording/recording.h"

struct FileStory {
    int number = 0;            // as the check was given the files, from 1
    const char* path = "";     // as given
    std::string testedName;    // the name the masks met, "" when no mask met it
    int history = kNoVisits;   // the masks it met (mask_visits.h)
    std::string patternsEnd;   // the section that ended the patterns while it was free
    std::string takenBy;       // the section whose list took it ("" none)
    std::string entry;         // its list entry
    int command = 0;           // the number of the command that got it (0: none)
    bool notPassedOn = false;  // its entry could not fit even alone
    bool decided = false;      // nothing more happens to it
};

struct CommandStory {
    int number = 0;
    std::vector<int> files;     // file numbers, in list order
    std::string takenBy;        // the section whose list it is; "" for the editor
    std::string sectionInUse;   // for ExecPath and ExecState
    std::string commandTemplate;
    std::string commandLine;
    std::string directoryAsked; // "" when ExecPath asked for no change
    bool directoryChanged = false;  // that change would succeed
    std::string directory;      // the directory it starts in
    int32_t showState = -1;
    ProgramSearch search;
    std::vector<std::string> argv;  // where the system hands one over
    // The argument vectors of the program's later runs (a stand-in that
    // runs once per file), where the system hands them over.
    std::vector<std::vector<std::string>> laterArgv;
};

struct Explanation {
    std::string settingsPath;
    bool json = false;
    const Recording* recording = nullptr;
    OutputStream* out = nullptr;
    bool headerWritten = false;
    bool stagesRan = false;  // false: the run stopped before the pattern stage
    int firstFile = 0;       // the argument of the first file
    std::vector<FileStory> files;
    size_t filesWritten = 0;
    MaskVisits visits;
    long visiting = -1;      // the file whose visit goes on
    std::vector<int> pending;  // files of the list being built
    std::string pendingSection;
    CommandStory command;      // the last command built
    bool awaitingStart = false;  // it has not started yet
    int commands = 0;
    int failingStarts = 0;
    int writesRefused = 0;     // settings writes and the making of its folder
    bool anyNotPassedOn = false;
    std::string steps;         // written, waiting for the files to be written
};

// Begins the explanation of the run on argv (argc entries) that recording
// records; the arguments before firstFile are not files, and there is at
// least one file. The explanation is written to out as JSON lines or as text.
void BeginExplanation(Explanation* explanation, const Recording& recording, int argc,
                      char** argv, int firstFile, const std::string& settingsPath, bool json,
                      OutputStream* out);

// The listener that hands the recording's events to explanation.
RecordListener ExplanationListener(Explanation* explanation);

// After the run: writes what is left of the explanation.
void EndExplanation(Explanation* explanation);

// The exit status: 0 when every command would start, 2 when one would not, a
// file would not be passed on, or the run would stop before its stages.
int ExplanationStatus(const Explanation& explanation);

#endif
