// The folders on the way to a settings file in the user's configuration
// folder are made as the desktops' base-directory rules ask, with mode
// 0700 (less what the umask takes away), each missing one from the top down;
// a folder that is there already is left as it is.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

bool PrepareSettingsFolder(const char* settingsPath) {
    const char* lastSlash = std::strrchr(settingsPath, '/');
    if (lastSlash == nullptr || lastSlash == settingsPath) {
        return true;  // the current folder, or the root
    }
    size_t folderLength = static_cast<size_t>(lastSlash - settingsPath);
    char* folder = static_cast<char*>(std::malloc(folderLength + 1));
    if (folder == nullptr) {
        return false;
    }
    std::memcpy(folder, settingsPath, folderLength);
    folder[folderLength] = '\0';
    // Each slash after the first byte ends a folder on the way; a failure
    // shows in the check at the end (a folder that is there fails with EEXIST).
    for (size_t i = 1; i <= folderLength; ++i) {
        if (folder[i] == '/' || folder[i] == '\0') {
            char separator = folder[i];
            folder[i] = '\0';
            mkdir(folder, 0700);
            folder[i] = separator;
        }
    }
    struct stat made;
    bool there = stat(folder, &made) == 0 && S_ISDIR(made.st_mode);
    std::free(folder);
    return there;
}
