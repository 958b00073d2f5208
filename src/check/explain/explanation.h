// An explained run: the record of a run turned into what happened to each
// file and the steps Pondel would take (commands and messages) in order.
#ifndef PONDEL_CHECK_EXPLAIN_EXPLANATION_H
#define PONDEL_CHECK_EXPLAIN_EXPLANATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "check/recording/recording.h"

// One mask met by a file.
struct MaskTest {
    std::string section;
    std::string key;
    std::string mask;
    MaskTestResult result;
};

struct FileStory {
    int argument;              // index into the argument vector
    std::string path;          // as given
    std::string testedName;    // the name the masks met, "" when no mask met it
    std::vector<MaskTest> tests;
    std::string patternsEnd;   // the section that ended the patterns while it was free
    std::string takenBy;       // the section whose list took it ("" none)
    std::string entry;         // its list entry
    int command = 0;           // the number of the command that got it (0: none)
    bool notPassedOn = false;  // its entry could not fit even alone
};

struct CommandStory {
    int number;
    std::vector<int> files;     // argument indexes, in list order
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

struct Step {
    bool isCommand;
    size_t index;  // into commands or into the record's events (a message)
};

struct Explanation {
    std::string settingsPath;
    std::string startingDirectory;
    bool stagesRan = false;      // false: the run stopped before the pattern stage
    bool splashShown = false;
    uint32_t timerInterval = 0;  // the last one set (when splashShown)
    std::vector<FileStory> files;
    std::vector<CommandStory> commands;
    std::vector<Step> steps;
    std::vector<Recorded> messages;
    int writesRefused = 0;  // settings writes and the making of its folder
};

// Builds the explanation of recording, the record of a run on argv (argc
// entries); the arguments before firstFile are not files.
void Explain(const Recording& recording, int argc, char** argv, int firstFile,
             Explanation* out);

#endif
