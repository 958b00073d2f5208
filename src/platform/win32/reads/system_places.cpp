// Where things are on Windows: the program's own path, the system's folders
// and the program search path. Pondel keeps its settings beside itself, so
// there is no user configuration folder to look in.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/reads/program_arguments.h"
#include "platform/win32/reads/wide_text.h"

namespace {

// The own path in UTF-8 when the code page cannot hold it (OwnProgramPath).
char* lostOwnPath = nullptr;

// The module file name in UTF-16, asked for with a buffer that grows until
// the whole path fits; null when it cannot be had.
wchar_t* ModuleFileName() {
    DWORD units = MAX_PATH;
    for (;;) {
        wchar_t* path = static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)));
        if (path == nullptr) {
            return nullptr;
        }
        DWORD length = GetModuleFileNameW(nullptr, path, units);
        if (length != 0 && length < units - 1) {
            return path;
        }
        std::free(path);
        if (length == 0 || units >= 0x10000u) {
            return nullptr;
        }
        units *= 2;
    }
}

}  // namespace

// The module file name in the code page exactly: a deep folder never cuts
// the path the settings are found by, and a folder whose name the code page
// cannot hold never reads as a look-alike (best fit makes "a¥b" "a\b", and
// "José" "Jose", other folders with settings of their own).
char* OwnProgramPath() {
    wchar_t* wide = ModuleFileName();
    if (wide == nullptr) {
        return nullptr;
    }
    bool lost = false;
    char* path = NarrowedText(CP_ACP, wide, &lost);
    if (path != nullptr && lost && lostOwnPath == nullptr) {
        bool unused = false;
        lostOwnPath = NarrowedText(CP_UTF8, wide, &unused);
        if (lostOwnPath == nullptr) {
            std::free(path);
            path = nullptr;
        }
    }
    std::free(wide);
    return path;
}

const char* LostOwnProgramPath() { return lostOwnPath; }

char* UserConfigurationFolder() { return nullptr; }

UserSession CurrentSession() { return kDesktopSession; }

const char* EnvironmentValue(const char*) { return nullptr; }

DesktopApplication* DesktopTextApplications(int* count) {
    *count = 0;
    return nullptr;
}

bool SameProgramFile(const char*, const char*) { return false; }


ProgramNaming SystemProgramNaming() { return kWindowsProgramNames; }

namespace {

// A 32-bit program on 64-bit Windows: the system redirects its system folder
// to the 32-bit one.
bool UnderWow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

const char kNativeSystemFolderName[] = "\\Sysnative";

}  // namespace

namespace {

char* AskSystemFolderPath(SystemFolder folder) {
    if (folder == kNativeSystemFolder && !UnderWow64()) {
        return nullptr;
    }
    const UINT size = MAX_PATH + sizeof(kNativeSystemFolderName);
    char* path = static_cast<char*>(std::malloc(size));
    UINT length = 0;
    if (path != nullptr) {
        // The alias lies in the shared Windows folder, which a per-user one of
        // a terminal server's session would hide.
        length = folder == kSystemFolder   ? GetSystemDirectoryA(path, MAX_PATH)
                 : folder == kWindowsFolder ? GetWindowsDirectoryA(path, MAX_PATH)
                                            : GetSystemWindowsDirectoryA(path, MAX_PATH);
    }
    if (length == 0 || length >= MAX_PATH) {
        std::free(path);
        return nullptr;
    }
    if (folder == kNativeSystemFolder) {
        std::memcpy(path + length, kNativeSystemFolderName, sizeof(kNativeSystemFolderName));
    }
    return path;
}

char* AskProgramSearchPath() {
    // Without best fit: a folder the code page cannot name reads with a '?',
    // which no file name holds, never as a look-alike folder.
    wchar_t* wide = WideEnvironmentValue(L"PATH");
    bool lost = false;
    char* path = wide != nullptr ? NarrowedText(CP_ACP, wide, &lost) : nullptr;
    std::free(wide);
    return path;
}

// An answer of the system, asked once.
struct KeptAnswer {
    bool asked;
    char* text;
};

}  // namespace

const char* SystemFolderPath(SystemFolder folder) {
    static KeptAnswer folders[kNativeSystemFolder + 1] = {};
    KeptAnswer& kept = folders[folder];
    if (!kept.asked) {
        kept = {true, AskSystemFolderPath(folder)};
    }
    return kept.text;
}

const char* ProgramSearchPath() {
    static KeptAnswer path = {};
    if (!path.asked) {
        path = {true, AskProgramSearchPath()};
    }
    return path.text;
}

char* const* ProgramEnvironment() { return nullptr; }
