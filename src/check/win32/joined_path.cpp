// Joining by hand, as GetFullPathNameA would join with the check's own current
// directory, not the recorded one. A path on another drive without a
// separator ("D:x") keeps that drive's own current directory.
#include "check/win32/joined_path.h"

#include <windows.h>

#include "check/check_system.h"
#include "text/ascii.h"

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

}  // namespace

std::string JoinedFullPath(const std::string& current, const char* path) {
    std::string joined;
    if (IsAbsolutePath(path) || (path[0] != '\0' && path[1] == ':')) {
        joined = path;
    } else if (IsWindowsSeparator(path[0])) {
        joined = current.substr(0, 2) + path;
    } else {
        joined = current + (current.empty() || IsWindowsSeparator(current.back()) ? "" : "\\") + path;
    }
    return FullPath(joined);
}
