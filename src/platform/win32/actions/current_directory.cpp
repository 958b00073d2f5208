// The process's current directory on Windows: the folder a command starts in.
// The folder the program started in is kept, before the first change, as the
// system holds it (UTF-16), so that the program returns to that very folder
// even where the code page cannot hold its name.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

wchar_t* startingDirectory = nullptr;  // kept at the first change
bool changed = false;                  // a change since the last return

// Keeps the current directory as the starting one, once; false when it
// cannot be had.
bool KeepStartingDirectory() {
    if (startingDirectory != nullptr) {
        return true;
    }
    DWORD units = GetCurrentDirectoryW(0, nullptr);
    wchar_t* directory =
        units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t))) : nullptr;
    if (directory == nullptr) {
        return false;
    }
    DWORD length = GetCurrentDirectoryW(units, directory);
    if (length == 0 || length >= units) {
        std::free(directory);
        return false;
    }
    startingDirectory = directory;
    return true;
}

}  // namespace

// No change is made where the way back could not be kept.
bool ChangeCurrentDirectory(const char* path) {
    if (!KeepStartingDirectory()) {
        return false;
    }
    changed = true;
    return SetCurrentDirectoryA(path) != 0;
}

bool ReturnToStartingDirectory() {
    if (!changed) {
        return true;
    }
    if (SetCurrentDirectoryW(startingDirectory) == 0) {
        return false;
    }
    changed = false;
    return true;
}

char* CurrentDirectoryPath() {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    char* path = size > 0 ? static_cast<char*>(std::malloc(size)) : nullptr;
    if (path != nullptr) {
        DWORD length = GetCurrentDirectoryA(size, path);
        if (length == 0 || length >= size) {
            std::free(path);
            path = nullptr;
        }
    }
    return path;
}
