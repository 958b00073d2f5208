// Paths and directories for pondel-check on Windows: the directory
// SetCurrentDirectoryA would reach, worked out from the recorded current
// directory without changing the check's own. A path is read from a current
// directory by the program's own Windows path rules (text/windows_path.h),
// and then made full by GetFullPathNameA, which normalises it as the system
// does ("." and "..", trailing dots and spaces) without a current directory
// to read it in.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "check/check_system.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"
#include "text/windows_path.h"

namespace {

std::string FullPath(const std::string& path) {
    DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return std::string();
    }
    std::string full(size, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), size, &full[0], nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

// Walked with the lead-byte rule: the second byte of ソ is no backslash.
bool EndsWithSeparator(const std::string& path) {
    bool ends = false;
    for (size_t i = 0; i < path.size(); i += CharacterLength(path.c_str(), i)) {
        ends = IsWindowsSeparator(path[i]) && i + 1 == path.size();
    }
    return ends;
}

// path read in current, made full; "" when it cannot be made.
std::string JoinedFullPath(const std::string& current, const char* path) {
    // The longest path the system takes, in double-byte characters.
    std::vector<char> joined(2 * 32768);
    if (!ReadWindowsPath(current.c_str(), path, &DriveCurrentDirectory, joined.data(),
                         joined.size())) {
        return std::string();
    }
    return FullPath(joined.data());
}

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

bool IsAbsolutePath(const char* path) { return IsWindowsAbsolutePath(path); }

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
    if (full.size() > 3 && EndsWithSeparator(full)) {
        full.pop_back();
    }
    *reached = full;
    return true;
}
