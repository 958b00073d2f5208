// The settings file read with the C library: a folder in its place opens on
// some systems and fails only at the read, so the read's error counts too.
#include "check/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

SettingsRead ReadSettingsFile(const std::string& path, std::string* bytes, std::string* reason) {
    bytes->clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        int error = errno;
        *reason = std::strerror(error);
        return error == ENOENT ? kSettingsMissing : kSettingsUnreadable;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes->append(buffer, got);
    }
    int failed = std::ferror(file);
    int error = errno;
    std::fclose(file);
    if (failed) {
        *reason = std::strerror(error);
        return kSettingsUnreadable;
    }
    return kSettingsRead;
}
