// The settings file's place on Windows: beside the program, under its name
// with the extension "ini" (C:\Tools\Pondel.exe uses C:\Tools\Pondel.ini),
// where Pondel has always looked for it.
#include "platform/platform.h"
#include "settings/settings_beside_program.h"

char* DefaultSettingsPath(const char* programPath, SettingsLocation* location) {
    *location = kSettingsBesideProgram;
    return SettingsBesideProgram(programPath);
}
