// The argument table: one state per argument of the argument vector, the only
// record of progress between the settings loader and the two stages. A state
// only ever moves from free to reserved (a settings option, before any stage
// runs) or from free to dispatched (a stage); nothing makes it free again.
#ifndef PONDEL_ARGUMENTS_ARGUMENT_TABLE_H
#define PONDEL_ARGUMENTS_ARGUMENT_TABLE_H

#include <cstdint>

enum ArgState : int32_t {
    asFree = 0,        // a file argument no list has taken yet
    asReserved = 1,    // never a file: argv[0] and the settings options
    asDispatched = 2,  // placed in a file list handed to a command
};

// The first free argument at or after *firstFree, which it moves there, so
// that the next walk begins where this one found the first free argument (no
// argument before it can be free again); count when none is left.
int FirstFreeArgument(const int32_t* states, int count, int* firstFree);

// The arguments that are files: all but the reserved ones.
int CountFileArguments(const int32_t* states, int count);

#endif
