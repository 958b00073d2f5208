// Where things are on Windows: the program's own path, the system's folders
// and the program search path. Pondel keeps its settings beside itself, so
// there is no user configuration folder to look in.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"

// The module file name, asked for with a buffer that grows until the whole
// path fits: a deep folder never cuts the path the settings are found by.
char* OwnProgramPath() {
    DWORD size = MAX_PATH;
    for (;;) {
        char* path = static_cast<char*>(std::malloc(size));
        if (path == nullptr) {
            return nullptr;
        }
        DWORD length = GetModuleFileNameA(nullptr, path, size);
        if (length != 0 && length < size - 1) {
            return path;
        }
        std::free(path);
        if (length == 0 || size >= 0x10000u) {
            return nullptr;
        }
        size *= 2;
    }
}

char* UserConfigurationFolder() { return nullptr; }

UserSession CurrentSession() { return kDesktopSession; }

const char* EnvironmentValue(const char*) { return nullptr; }

DesktopApplication* DesktopTextApplications(int* count) {
    *count = 0;
    return nullptr;
}

bool SameProgramFile(const char*, const char*) { return false; }

bool StartedByPondel() { return false; }

ProgramNaming SystemProgramNaming() { return kWindowsProgramNames; }

char* SystemFolderPath(SystemFolder folder) {
    char* path = static_cast<char*>(std::malloc(MAX_PATH));
    UINT length = 0;
    if (path != nullptr) {
        length = folder == kSystemFolder ? GetSystemDirectoryA(path, MAX_PATH)
                                         : GetWindowsDirectoryA(path, MAX_PATH);
    }
    if (length == 0 || length >= MAX_PATH) {
        std::free(path);
        return nullptr;
    }
    return path;
}

// Read in UTF-16 and converted, as the "A" form of the environment read cuts
// values that hold double-byte characters on some systems.
char* ProgramSearchPath() {
    DWORD units = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (units == 0) {
        return nullptr;
    }
    wchar_t* wide = static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)));
    char* path = nullptr;
    if (wide != nullptr && GetEnvironmentVariableW(L"PATH", wide, units) < units) {
        int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        path = size > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(size))) : nullptr;
        if (path != nullptr) {
            WideCharToMultiByte(CP_ACP, 0, wide, -1, path, size, nullptr, nullptr);
        }
    }
    std::free(wide);
    return path;
}
