// The run of the program: from the argument table to the end of the dispatch.
#ifndef PONDEL_DISPATCH_RUN_DRIVER_H
#define PONDEL_DISPATCH_RUN_DRIVER_H

#include <cstdint>

// 1 while the run driver works, 0 once it has returned (on every path). The
// shell's timer ends the program only when it finds 0.
extern volatile int32_t DispatchBusy;

// Argument states: one per argument of the argument vector.
enum ArgState : int32_t {
    asFree = 0,        // a file argument no list has taken yet
    asReserved = 1,    // never a file: argv[0] and the settings options
    asDispatched = 2,  // placed in a file list handed to a command
};

// The whole run: builds the argument table, loads the settings, runs the
// pattern stage and then the default stage. Runs once per process.
void RunDriver(int argc, char** argv);

#endif
