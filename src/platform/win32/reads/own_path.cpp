// The module file name, asked for with a buffer that grows until the whole
// path fits: a deep folder never cuts the path the settings are found by.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"

char* OwnProgramPath() {
    DWORD size = MAX_PATH;
    for (;;) {
        char* path = static_cast<char*>(std::malloc(size));
        if (path == nullptr) {
            return nullptr;
        }
        DWORD length = GetModuleFileNameA(nullptr, path, size);
        if (length != 0 && length < size - 1) {
            return path;
        }
        std::free(path);
        if (length == 0 || size >= 0x10000u) {
            return nullptr;
        }
        size *= 2;
    }
}
