// The settings file's place. The sizes are those of the longest result, so
// the settings path is never cut here: whether it fits Pondel's own buffer is
// decided where it is used.
#include "settings/settings_location.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "settings/replace_extension.h"
#include "text/bounded_text.h"

namespace {

const char kSettingsExtension[] = "ini";
const char kSettingsFolderName[] = "pondel";
const char kSettingsFileName[] = "pondel.ini";

// folder without its trailing separators, then folderName and fileName, each
// after a separator, in memory of its own; null when that cannot be had.
char* JoinedPath(const char* folder, const char* folderName, const char* fileName) {
    const char separator[] = {PathSeparator(), '\0'};
    size_t folderLength = std::strlen(folder);
    while (folderLength > 0 && folder[folderLength - 1] == separator[0]) {
        --folderLength;
    }
    size_t size = folderLength + std::strlen(folderName) + std::strlen(fileName) + 3;
    char* path = static_cast<char*>(std::malloc(size));
    if (path == nullptr) {
        return nullptr;
    }
    path[0] = '\0';
    AppendBytes(path, size, folder, folderLength);
    AppendText(path, size, separator);
    AppendText(path, size, folderName);
    AppendText(path, size, separator);
    AppendText(path, size, fileName);
    return path;
}

}  // namespace

char* SettingsBesideProgram(const char* programPath) {
    size_t length = std::strlen(programPath);
    // The path, a dot, "ini" and the NUL.
    size_t size = length + 1 + sizeof(kSettingsExtension);
    char* path = static_cast<char*>(std::malloc(size));
    if (path == nullptr) {
        return nullptr;
    }
    std::memcpy(path, programPath, length + 1);
    ReplaceExtension(path, size);
    AppendText(path, size, kSettingsExtension);
    return path;
}

bool SettingsBelongToTheUser(const char* path) {
    // Judged where the path leads: a link of anyone's may lead into a folder
    // where another user can put a file of their own in its place.
    char* real = RealPath(path);
    if (real == nullptr || GetPathOwner(real) == kOwnerOther) {
        std::free(real);
        return false;
    }
    // The folder: the path up to its last separator ("" or the root: the
    // current folder or the root itself).
    const char separator = PathSeparator();
    size_t folderLength = 0;
    for (size_t i = 0; real[i] != '\0'; ++i) {
        folderLength = real[i] == separator ? i : folderLength;
    }
    char* folder = static_cast<char*>(std::malloc(folderLength + 2));
    if (folder == nullptr) {
        std::free(real);
        return false;
    }
    std::memcpy(folder, real, folderLength);
    folder[folderLength] = '\0';
    if (folderLength == 0) {
        folder[0] = real[0] == separator ? separator : '.';
        folder[1] = '\0';
    }
    std::free(real);
    const PathOwner owner = GetPathOwner(folder);
    std::free(folder);
    return owner != kOwnerOther;
}

char* DefaultSettingsPath(const char* programPath, SettingsLocation* location) {
    *location = kSettingsBesideProgram;
    char* beside = SettingsBesideProgram(programPath);
    if (beside == nullptr || EntryExists(beside)) {
        return beside;
    }
    char* folder = UserConfigurationFolder();
    if (folder == nullptr) {
        return beside;
    }
    std::free(beside);
    char* path = JoinedPath(folder, kSettingsFolderName, kSettingsFileName);
    std::free(folder);
    if (path != nullptr) {
        *location = kSettingsInUserConfiguration;
    }
    return path;
}
