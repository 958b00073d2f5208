// Starts and changes of directory in pondel-check: nothing is started and the
// check's own current directory never changes. A change is recorded with the
// directory it would reach, and the recorded current directory follows it
// until the launcher returns to the starting directory, so that the command
// is explained in the directory it would start in (the launcher's program
// choice reads it here). A start is recorded from what the launcher tells of
// its program choice right before it (or in its place when nothing was found
// to start): the choice's account and the start it made. The start itself
// succeeds, so the run goes on as Pondel's would.
#include <cstring>

#include "check/check_system.h"
#include "check/program_search.h"
#include "check/recording/recording.h"
#include "platform/platform.h"

bool ChangeCurrentDirectory(const char* path) {
    Recording& recording = TheRecording();
    Recorded event;
    event.kind = kRecordedDirectory;
    event.directoryAsked = path;
    event.directoryChanged =
        DirectoryChange(recording.currentDirectory, path, &event.directoryReached);
    if (event.directoryChanged) {
        recording.currentDirectory = event.directoryReached;
    }
    Record(event);
    return event.directoryChanged;
}

// Not an event: every command starts from the starting directory, so an
// explanation tells only the change a command asks for.
bool ReturnToStartingDirectory() {
    Recording& recording = TheRecording();
    recording.currentDirectory = recording.startingDirectory;
    return true;
}

char* CurrentDirectoryPath() { return strdup(TheRecording().currentDirectory.c_str()); }

void ObserveProgramChoice(const ProgramChoiceAccount& choice, const ProgramStart& start,
                          int32_t showState) {
    Recording& recording = TheRecording();
    Recorded event;
    event.kind = kRecordedStart;
    for (int run = 0; start.arguments != nullptr && run < start.runs; ++run) {
        std::vector<std::string> argv;
        for (char* const* argument = start.arguments[run]; *argument != nullptr; ++argument) {
            argv.push_back(*argument);
        }
        event.runArguments.push_back(argv);
    }
    event.showState = showState;
    event.startDirectory = recording.currentDirectory;
    event.search = SearchOfChoice(choice, start, SystemProgramNaming());
    Record(event);
}

bool StartProcess(const ProgramStart&, int32_t) { return true; }
