// Where things are on a POSIX system: the program's own path, the user's
// configuration and data folders and the program search path. There are no
// system folders of the Windows kind; programs are named by the POSIX rules.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/reads/user_folders.h"

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The home folder: $HOME when it is an absolute path, else the user's entry
// in the password database; null when neither gives one.
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return home;
    }
    const struct passwd* user = getpwuid(getuid());
    return user != nullptr && IsAbsolute(user->pw_dir) ? user->pw_dir : nullptr;
}

}  // namespace

// /proc/self/exe, read with a buffer that grows until the whole path fits: a
// deep folder never cuts the path the settings are found by.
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

char* UserFolder(const char* variable, const char* inHome) {
    const char* folder = std::getenv(variable);
    if (IsAbsolute(folder)) {
        return strdup(folder);
    }
    const char* home = HomeFolder();
    if (home == nullptr) {
        return nullptr;
    }
    size_t homeLength = std::strlen(home);
    while (homeLength > 0 && home[homeLength - 1] == '/') {
        --homeLength;
    }
    const size_t inHomeLength = std::strlen(inHome);
    char* path = static_cast<char*>(std::malloc(homeLength + inHomeLength + 1));
    if (path != nullptr) {
        std::memcpy(path, home, homeLength);
        std::memcpy(path + homeLength, inHome, inHomeLength + 1);
    }
    return path;
}

char* UserConfigurationFolder() { return UserFolder("XDG_CONFIG_HOME", "/.config"); }

ProgramNaming SystemProgramNaming() { return kPosixProgramNames; }

const char* SystemFolderPath(SystemFolder) { return nullptr; }

const char* ProgramSearchPath() {
    static bool asked = false;
    static char* path = nullptr;
    if (!asked) {
        asked = true;
        const char* value = std::getenv("PATH");
        path = value != nullptr ? strdup(value) : nullptr;
    }
    return path;
}
