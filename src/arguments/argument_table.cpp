// The argument table's walks.
#include "arguments/argument_table.h"

int FirstFreeArgument(const int32_t* states, int count, int* firstFree) {
    // The bound is tested before the state is read; states 1, 2, 0 walked from 0 leave *firstFree
    // at 2.
    while (*firstFree < count && states[*firstFree] != asFree) {
        ++*firstFree;
    }
    return *firstFree;
}

int CountFileArguments(const int32_t* states, int count) {
    int files = 0;
    for (int i = 0; i < count; ++i) {
        files += states[i] != asReserved ? 1 : 0;
    }
    return files;
}
