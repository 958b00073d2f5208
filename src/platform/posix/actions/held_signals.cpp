// Held signals for the settings write: the process's signal mask, which the
// single-threaded program owns.
#include "platform/posix/actions/held_signals.h"

void HoldSignals(sigset_t* saved) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, saved);
}

void ReleaseSignals(const sigset_t* saved) { sigprocmask(SIG_SETMASK, saved, nullptr); }
