// Paths and directories for pondel-check on POSIX: the directory a change
// would reach, found without changing the check's own.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "check/check_system.h"

namespace {

std::string Joined(const std::string& directory, const char* path) {
    if (path[0] == '/') {
        return path;
    }
    return directory + (directory.empty() || directory.back() == '/' ? "" : "/") + path;
}

}  // namespace

std::string StartingDirectory() {
    char* directory = getcwd(nullptr, 0);
    std::string result = directory != nullptr ? directory : "";
    std::free(directory);
    return result;
}

bool IsAbsolutePath(const char* path) { return path[0] == '/'; }

std::string AbsolutePath(const char* path) { return Joined(StartingDirectory(), path); }

// chdir follows the path and the new current directory is the real one that
// it names (getcwd tells it without symbolic links): realpath finds the same.
bool DirectoryChange(const std::string& current, const char* path, std::string* reached) {
    std::string joined = Joined(current, path);
    struct stat info;
    if (path[0] == '\0' || stat(joined.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        access(joined.c_str(), X_OK) != 0) {
        return false;
    }
    char* real = realpath(joined.c_str(), nullptr);
    if (real == nullptr) {
        return false;
    }
    *reached = real;
    std::free(real);
    return true;
}
