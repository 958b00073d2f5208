// The argument table's memory, from the C run-time heap on every system.
#include <cstdlib>

#include "platform/platform.h"

int32_t* AllocateArgStates(int count) {
    if (count <= 0) {
        return nullptr;
    }
    return static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), sizeof(int32_t)));
}

void ReleaseArgStates(int32_t* states) { std::free(states); }
