// The settings file's place on POSIX. A settings file beside the program (a
// portable install, and what scripts/run.sh sets up) is used whenever an entry
// of that name is there, a link too: a link names where the file is to be.
// Otherwise the file is the user's, where the desktops' base-directory rules
// keep configuration: pondel/pondel.ini in $XDG_CONFIG_HOME, a value that is
// not an absolute path being ignored as those rules ask, else in ~/.config. The home folder is $HOME when it is an absolute
// path, else the user's entry in the password database; with no home folder
// at all the file stays beside the program.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "settings/settings_beside_program.h"

namespace {

const char kConfigurationInHome[] = "/.config";
const char kSettingsInConfiguration[] = "/pondel/pondel.ini";

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return home;
    }
    const struct passwd* user = getpwuid(getuid());
    return user != nullptr && IsAbsolute(user->pw_dir) ? user->pw_dir : nullptr;
}

// folder without its trailing slashes, then below and name, in memory of its
// own; null when that cannot be had.
char* JoinedPath(const char* folder, const char* below, const char* name) {
    size_t folderLength = std::strlen(folder);
    while (folderLength > 0 && folder[folderLength - 1] == '/') {
        --folderLength;
    }
    size_t belowLength = std::strlen(below);
    size_t nameLength = std::strlen(name);
    char* path = static_cast<char*>(std::malloc(folderLength + belowLength + nameLength + 1));
    if (path == nullptr) {
        return nullptr;
    }
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, below, belowLength);
    std::memcpy(path + folderLength + belowLength, name, nameLength + 1);
    return path;
}

}  // namespace

char* DefaultSettingsPath(const char* programPath, SettingsLocation* location) {
    *location = kSettingsBesideProgram;
    char* beside = SettingsBesideProgram(programPath);
    struct stat entry;
    if (beside == nullptr || lstat(beside, &entry) == 0) {
        return beside;
    }
    const char* folder = std::getenv("XDG_CONFIG_HOME");
    const char* below = "";
    if (!IsAbsolute(folder)) {
        folder = HomeFolder();
        below = kConfigurationInHome;
    }
    if (folder == nullptr) {
        return beside;
    }
    std::free(beside);
    char* path = JoinedPath(folder, below, kSettingsInConfiguration);
    if (path != nullptr) {
        *location = kSettingsInUserConfiguration;
    }
    return path;
}
