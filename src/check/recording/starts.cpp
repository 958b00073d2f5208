// Starts and changes of directory in pondel-check: nothing is started and the
// check's own current directory never changes. A change is recorded with the
// directory it would reach, and the recorded current directory follows it,
// so that a later command is explained in the directory it would start in. A
// start is recorded with the program its search would find; it "succeeds"
// exactly when that program is found, so the run goes on as Pondel's would.
#include "check/check_system.h"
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
    recording.events.push_back(event);
    return event.directoryChanged;
}

bool StartProcess(const char* commandLine, int32_t showState) {
    Recording& recording = TheRecording();
    Recorded event;
    event.kind = kRecordedStart;
    event.commandLine = commandLine;
    event.showState = showState;
    event.startDirectory = recording.currentDirectory;
    event.search =
        SearchProgram(commandLine, recording.currentDirectory, recording.pondelPath.c_str());
    recording.events.push_back(event);
    return event.search.found;
}
