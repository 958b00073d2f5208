// Starting a command on POSIX as Windows would start it: the command line is
// read into an argument vector by the convention that Windows programs read
// their own with, and the program (the first argument) is started with
// posix_spawn in a process group of its own, never through a shell, so no
// byte of a file name is ever taken for shell syntax. A program given by a
// bare name is looked up on PATH here (program_lookup.h), never in an empty
// or relative entry, which would find a program planted in the current
// directory. A show state has no meaning here and is ignored. The settings'
// editor notepad.exe has a stand-in: where PATH holds no program of that
// name, xdg-open gets the same arguments, so that a new settings file opens
// on a Linux desktop.
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "platform/platform.h"
#include "platform/program_lookup.h"
#include "text/windows_command_line.h"

extern char** environ;

namespace {

const char kEditorName[] = "notepad.exe";
char kEditorStandIn[] = "xdg-open";

// The program never waits for what it starts, and may start thousands of
// programs in one run. Collecting whatever has ended before each start keeps
// that from piling up zombies; the ones still running when the program ends
// pass to the system's reaper. The program has no children but these.
void CollectEndedPrograms() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// ASCII letters only: the name is compared as Windows compares file names,
// and a byte of a double-byte character must never match a letter.
bool IsEditorName(const char* name) {
    const char* expected = kEditorName;
    for (; *name != '\0' && *expected != '\0'; ++name, ++expected) {
        char c = *name;
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != *expected) {
            return false;
        }
    }
    return *name == '\0' && *expected == '\0';
}

// Starts the program at path with argv. 0, or the error that prevented the
// start.
int Spawn(const char* path, char* const* argv) {
    posix_spawnattr_t attributes;
    int error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        return error;
    }
    // A new program starts as Windows starts one: with the default handling
    // of every signal and none blocked, whatever the program was given by its
    // own starter. An ignored SIGCHLD would break any program that waits for
    // its own children; an ignored SIGPIPE, one that writes to a closed pipe.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    }
    if (error == 0) {
        error = posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (error == 0) {
        error = posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    if (error == 0) {
        pid_t started;
        error = posix_spawn(&started, path, nullptr, &attributes, argv, environ);
    }
    posix_spawnattr_destroy(&attributes);
    return error;
}

}  // namespace

bool StartProcess(const char* commandLine, int32_t showState) {
    static_cast<void>(showState);
    WindowsArguments arguments;
    if (!SplitWindowsArguments(commandLine, &arguments)) {
        return false;
    }
    bool started = false;
    if (arguments.count > 0 && arguments.values[0][0] != '\0') {
        char found[PATH_MAX];
        const char* program = arguments.values[0];
        if (IsBareProgramName(program)) {
            bool known = LookUpBareProgram(program, found, sizeof(found)) == kBareFound;
            if (!known && IsEditorName(program)) {
                arguments.values[0] = kEditorStandIn;
                known = LookUpBareProgram(kEditorStandIn, found, sizeof(found)) == kBareFound;
            }
            program = known ? found : nullptr;
        }
        if (program != nullptr) {
            CollectEndedPrograms();
            started = Spawn(program, arguments.values) == 0;
        }
    }
    ReleaseWindowsArguments(&arguments);
    return started;
}
