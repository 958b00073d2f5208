// The program's own path from /proc/self/exe, read with a buffer that grows
// until the whole path fits: a deep folder never cuts the path the settings
// are found by.
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

char* OwnProgramPath() {
    size_t size = 256;
    for (;;) {
        char* path = static_cast<char*>(std::malloc(size));
        if (path == nullptr) {
            return nullptr;
        }
        ssize_t length = readlink("/proc/self/exe", path, size);
        if (length >= 0 && static_cast<size_t>(length) < size) {
            path[length] = '\0';
            return path;
        }
        std::free(path);
        if (length < 0 || size >= 1u << 20) {
            return nullptr;
        }
        size *= 2;
    }
}
