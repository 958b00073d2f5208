// Holding back signals while a settings file or its temporary copy is half
// written: a signal that arrives meanwhile (Ctrl-C, a hang-up, a kill) takes
// effect once the write is whole or undone, so that it never leaves a torn
// file or a temporary file behind. Only SIGKILL and SIGSTOP cannot wait.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_HELD_SIGNALS_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_HELD_SIGNALS_H

#include <signal.h>

// Blocks every signal; saved receives the mask to go back to.
void HoldSignals(sigset_t* saved);

// Goes back to the saved mask: the signals held meanwhile are delivered.
void ReleaseSignals(const sigset_t* saved);

#endif
