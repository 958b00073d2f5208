// Paths and directories for pondel-check on Windows: the directory
// SetCurrentDirectoryA would reach, worked out from the recorded current
// directory without changing the check's own.
#include <windows.h>

#include <cstdlib>

#include "check/check_system.h"
#include "check/win32/joined_path.h"
#include "text/ascii.h"

namespace {


}  // namespace

std::string StartingDirectory() {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0) {
        return std::string();
    }
    std::string directory(size, '\0');
    DWORD length = GetCurrentDirectoryA(size, &directory[0]);
    directory.resize(length < size ? length : 0);
    return directory;
}

bool IsAbsolutePath(const char* path) {
    char drive = path[0];
    int letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return (letter && path[1] == ':' && IsWindowsSeparator(path[2])) || (IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]));
}

std::string AbsolutePath(const char* path) {
    std::string full = JoinedFullPath(StartingDirectory(), path);
    return full.empty() ? std::string(path) : full;
}

bool DirectoryChange(const std::string& current, const char* path, std::string* reached) {
    if (path[0] == '\0' || path[0] == '"') {
        return false;
    }
    std::string full = JoinedFullPath(current, path);
    DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    // The current directory is told without a final backslash, but a root's.
    if (full.size() > 3 && IsWindowsSeparator(full.back())) {
        full.pop_back();
    }
    *reached = full;
    return true;
}
