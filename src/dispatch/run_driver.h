// The run of the program: from the argument table to the end of the dispatch.
#ifndef PONDEL_DISPATCH_RUN_DRIVER_H
#define PONDEL_DISPATCH_RUN_DRIVER_H

#include <cstdint>

// 1 while the run driver works, 0 once it has returned (on every path). The
// shell's timer ends the program only when it finds 0.
extern volatile int32_t DispatchBusy;

// How a run ended: the program's exit status.
enum RunOutcome {
    kRunComplete = 0,    // every file passed to a started program (no file: the editor started)
    kRunIncomplete = 1,  // a start failed, a file was not passed on, or the run stopped early
};

// The whole run: builds the argument table, loads the settings, runs the
// pattern stage and then the default stage. Runs once per process.
RunOutcome RunDriver(int argc, char** argv);

#endif
