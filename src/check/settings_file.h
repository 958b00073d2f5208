// Reading the settings file's bytes, with a reason a person can act on when
// that fails. The check reads at most kMostSettingsBytes: a file larger than
// that, or one that grows past it while it is read (a device, a file of the
// kernel's that never ends), is refused rather than read until memory runs
// out; what is no regular file (a FIFO, a device) is refused without waiting
// on it.
#ifndef PONDEL_CHECK_SETTINGS_FILE_H
#define PONDEL_CHECK_SETTINGS_FILE_H

#include <cstddef>
#include <string>

#include "check/findings/settings_lines.h"

// 64 MiB: as much as the lines of a settings file are read from.
const size_t kMostSettingsBytes = kMostLineBytes;

enum SettingsRead {
    kSettingsMissing = -1,     // no file at that path
    kSettingsUnreadable = 0,   // there, but it cannot be read (*reason tells why)
    kSettingsRead = 1,
    kSettingsNotAFile = 2,     // a FIFO, a device, a socket
    kSettingsTooLarge = 3,     // more than kMostSettingsBytes
};

// Reads the whole file at path into bytes.
SettingsRead ReadSettingsFile(const std::string& path, std::string* bytes, std::string* reason);

#endif
