// Reading the settings file's bytes, with a reason a person can act on when
// that fails.
#ifndef PONDEL_CHECK_SETTINGS_FILE_H
#define PONDEL_CHECK_SETTINGS_FILE_H

#include <string>

enum SettingsRead {
    kSettingsMissing = -1,     // no file at that path
    kSettingsUnreadable = 0,   // there, but it cannot be read
    kSettingsRead = 1,
};

// Reads the whole file at path into bytes; *reason tells what went wrong.
SettingsRead ReadSettingsFile(const std::string& path, std::string* bytes, std::string* reason);

#endif
