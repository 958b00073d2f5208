// Starting a program on POSIX as Windows would start it. The launcher has
// chosen the program and looked it up (dispatch/program_choice.h); here its
// command line is read into an argument vector by the convention that Windows
// programs read their own with, and the program is started by its full path
// with posix_spawn in a process group of its own, never through a shell, so
// no byte of a file name is ever taken for shell syntax. A show state has no
// meaning here and is ignored. What it starts gets this program's environment
// and the mark of a Pondel's start.
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/reads/started_by_pondel.h"
#include "text/windows_command_line.h"

extern char** environ;

namespace {

// The program never waits for what it starts, and may start thousands of
// programs in one run. Collecting whatever has ended before each start keeps
// that from piling up zombies; the ones still running when the program ends
// pass to the system's reaper. The program has no children but these.
void CollectEndedPrograms() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// This program's environment with the mark of a Pondel's start
// (started_by_pondel.h), in memory to release with free() (the entries are
// this program's own); null when it cannot be had.
char** MarkedEnvironment() {
    size_t count = 0;
    bool marked = false;
    for (char** entry = environ; *entry != nullptr; ++entry, ++count) {
        marked = marked || std::strncmp(*entry, kStartedByPondelName,
                                        sizeof(kStartedByPondelName) - 1) == 0;
    }
    char** withMark = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (withMark == nullptr) {
        return nullptr;
    }
    std::memcpy(withMark, environ, count * sizeof(char*));
    if (!marked) {
        withMark[count++] = const_cast<char*>(kStartedByPondelEntry);
    }
    withMark[count] = nullptr;
    return withMark;
}

// Starts the program at path with argv and envp. 0, or the error that
// prevented the start.
int Spawn(const char* path, char* const* argv, char* const* envp) {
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
        error = posix_spawn(&started, path, nullptr, &attributes, argv, envp);
    }
    posix_spawnattr_destroy(&attributes);
    return error;
}

}  // namespace

bool StartProcess(const ProgramStart& start, int32_t showState) {
    static_cast<void>(showState);
    WindowsArguments arguments;
    if (start.found != kProgramFound || !SplitWindowsArguments(start.commandLine, &arguments)) {
        return false;
    }
    bool started = false;
    char** environment = MarkedEnvironment();
    if (arguments.count > 0 && environment != nullptr) {
        CollectEndedPrograms();
        started = Spawn(start.program, arguments.values, environment) == 0;
    }
    std::free(environment);
    ReleaseWindowsArguments(&arguments);
    return started;
}
