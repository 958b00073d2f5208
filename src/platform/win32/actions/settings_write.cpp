// The settings file's writes on Windows: the profile write through the Win32
// profile function, the only place the program writes its settings file (a
// new file's default contents). The file's default place is beside the
// program, in a folder that is there already: there is no folder to make.
#include <windows.h>

#include "platform/platform.h"

bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    return WritePrivateProfileStringA(section, key, value, path) != 0;
}

bool PrepareSettingsFolder(const char*) { return true; }
