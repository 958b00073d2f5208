// The settings file read in one piece of the size it has, and at most
// kMostSettingsBytes of it. A folder in its place opens on some systems and
// fails only at the read, so the read's error counts too.
#include "check/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "check/check_system.h"

SettingsRead ReadSettingsFile(const std::string& path, std::string* bytes, std::string* reason) {
    bytes->clear();
    OpenedKind kind = kOpenedOther;
    unsigned long long size = 0;
    std::FILE* file = OpenForReading(path.c_str(), &kind, &size);
    if (file == nullptr) {
        int error = errno;
        *reason = std::strerror(error);
        return error == ENOENT ? kSettingsMissing : kSettingsUnreadable;
    }
    SettingsRead read = kSettingsRead;
    if (kind == kOpenedOther) {
        read = kSettingsNotAFile;
    } else if (size > kMostSettingsBytes) {
        read = kSettingsTooLarge;
    } else {
        // One byte more than it has, so that a file that grows is noticed.
        bytes->resize(static_cast<size_t>(size) + 1);
        size_t got = 0;
        size_t count;
        while ((count = std::fread(&(*bytes)[got], 1, bytes->size() - got, file)) > 0) {
            got += count;
            if (got > kMostSettingsBytes) {
                read = kSettingsTooLarge;
                break;
            }
            if (got == bytes->size()) {
                bytes->resize(std::min(bytes->size() * 2, kMostSettingsBytes + 1));
            }
        }
        if (read == kSettingsRead && std::ferror(file)) {
            *reason = std::strerror(errno);
            read = kSettingsUnreadable;
        }
        if (read == kSettingsRead) {
            bytes->resize(got);
        }
    }
    std::fclose(file);
    if (read != kSettingsRead) {
        std::string().swap(*bytes);
    }
    return read;
}
