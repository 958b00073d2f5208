// Starting a program on POSIX. The launcher's program choice
// (dispatch/program_choice.h) has looked the program up and made each run's
// argument vector and the environment; here the program is started by its
// full path with posix_spawn in a process group of its own (an editor at the
// terminal in this program's, and waited for), never through a shell, so no
// byte of a file name is ever taken for shell syntax. A show state has no
// meaning here and is ignored.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// The program never waits for what it starts, and may start thousands of
// programs in one run. Collecting whatever has ended before each start keeps
// that from piling up zombies; the ones still running when the program ends
// pass to the system's reaper. The program has no children but these.
void CollectEndedPrograms() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Starts the program at path with argv and envp, in a process group of its
// own unless it is to share this program's. 0 and *started, or the error
// that prevented the start.
int Spawn(const char* path, char* const* argv, char* const* envp, bool ownGroup,
          pid_t* started) {
    posix_spawnattr_t attributes;
    int error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        return error;
    }
    // A new program starts as Windows starts one: with the default handling
    // of every signal and none blocked, whatever this program was given by
    // its own starter (nohup's ignored hang-up, a shell's ignored SIGINT of a
    // background job, an ignored SIGCHLD or SIGPIPE that would break a
    // program that waits for its children or writes to a pipe).
    sigset_t every;
    sigfillset(&every);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    error = posix_spawnattr_setsigdefault(&attributes, &every);
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    }
    if (error == 0 && ownGroup) {
        error = posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    if (error == 0) {
        error = posix_spawnattr_setflags(&attributes, flags);
    }
    if (error == 0) {
        error = posix_spawn(started, path, nullptr, &attributes, argv, envp);
    }
    posix_spawnattr_destroy(&attributes);
    return error;
}

// Runs the program at path with argv and envp at the user's terminal and
// waits for it to end, as a shell runs an editor: it joins this program's
// process group, the one the terminal's job control knows (in the
// foreground when this program is, else stopped with it until it is), so it
// can read the terminal, and the terminal's Ctrl-Z suspends both alike.
// Meanwhile this program ignores the terminal's SIGINT and SIGQUIT, which
// are the editor's to take; they are restored after, and when one of them
// ended the editor it ends this program too, as the user asked. 0, or the
// error that prevented the start.
int RunAtTerminal(const char* path, char* const* argv, char* const* envp) {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction interrupt;
    struct sigaction quit;
    sigaction(SIGINT, &ignore, &interrupt);
    sigaction(SIGQUIT, &ignore, &quit);
    pid_t started = 0;
    int status = 0;
    const int error = Spawn(path, argv, envp, false, &started);
    if (error == 0) {
        while (waitpid(started, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGQUIT, &quit, nullptr);
    if (error == 0 && WIFSIGNALED(status) &&
        (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT)) {
        raise(WTERMSIG(status));
    }
    return error;
}

}  // namespace

bool StartProcess(const ProgramStart& start, int32_t showState) {
    static_cast<void>(showState);
    bool started = true;
    for (int run = 0; started && run < start.runs; ++run) {
        CollectEndedPrograms();
        pid_t ignored = 0;
        char* const* argv = start.arguments[run];
        started = (start.waitsAtTerminal
                       ? RunAtTerminal(start.program, argv, start.environment)
                       : Spawn(start.program, argv, start.environment, true, &ignored)) == 0;
    }
    return started;
}
