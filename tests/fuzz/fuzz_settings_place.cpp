// The fuzz world's settings place: beside the program, as on Windows; a folder
// is prepared only after a Yes, and recorded. A file of its own, so that only
// the targets that locate settings link the program's code for it.
#include "fuzz_platform.h"
#include "platform/platform.h"
#include "settings/settings_beside_program.h"

char* DefaultSettingsPath(const char* programPath, SettingsLocation* location) {
    CurrentFuzzWorld("DefaultSettingsPath");
    *location = kSettingsBesideProgram;
    return SettingsBesideProgram(programPath);
}

bool PrepareSettingsFolder(const char* settingsPath) {
    CurrentFuzzWorld("PrepareSettingsFolder").foldersPrepared.push_back(settingsPath);
    return true;
}
