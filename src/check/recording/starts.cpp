// Starts and changes of directory in pondel-check: nothing is started and the
// check's own current directory never changes. A change is recorded with the
// directory it would reach, and the recorded current directory follows it
// until the launcher returns to the starting directory, so that the command
// is explained in the directory it would start in (the launcher's program
// choice reads it here). A start is recorded with the
// program the launcher chose; it "succeeds" exactly when that program was
// found, so the run goes on as Pondel's would.
#include <cstring>

#include "check/check_system.h"
#include "check/program_search.h"
#include "check/recording/recording.h"
#include "dispatch/program_choice.h"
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

bool StartProcess(const ProgramStart& start, int32_t showState) {
    Recording& recording = TheRecording();
    Recorded event;
    event.kind = kRecordedStart;
    event.commandLine = start.commandLine;
    const char* line = start.commandLine;
    for (int run = 1; start.found == kProgramFound && run < start.runs; ++run) {
        line += std::strlen(line) + 1;
        event.laterRuns.push_back(line);
    }
    event.showState = showState;
    event.startDirectory = recording.currentDirectory;
    event.search = SearchOfStart(start, SystemProgramNaming());
    // A first piece that starts while a longer one names a program too: the
    // longer one was most likely meant.
    GatheredProgramFacts facts;
    if (event.search.found && !start.readPastBlank &&
        GatherProgramFacts(recording.pondelPath.c_str(), &facts)) {
        char longer[kCommandLineSize];
        if (LongerPieceNamesProgram(start.commandLine, facts.facts, longer, sizeof(longer))) {
            event.search.unquotedWithBlanks = longer;
        }
        ReleaseProgramFacts(&facts);
    }
    Record(event);
    return event.search.found;
}
