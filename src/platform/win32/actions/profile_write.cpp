// The profile write through the Win32 profile function: the only place the
// program writes its settings file (a new file's default contents).
#include <windows.h>

#include "platform/platform.h"

bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    return WritePrivateProfileStringA(section, key, value, path) != 0;
}
