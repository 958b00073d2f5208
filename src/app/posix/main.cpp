// The native program's entry: the locale (its character set decides the lead
// bytes), the program's own path from /proc/self/exe, the arguments as the
// caller split them, then the run.
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "dispatch/run_driver.h"

namespace {

// The whole path of the running executable, in memory to release with free().
char* OwnExecutablePath() {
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

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    char* ownPath = OwnExecutablePath();
    if (ownPath == nullptr || argc < 1) {
        std::free(ownPath);
        return 1;
    }
    argv[0] = ownPath;
    RunDriver(argc, argv);
    std::free(ownPath);
    return 0;
}
