// File attributes and directory entries through the Win32 file services,
// what a path names for a start, and the current directory kept for a drive.
// A path shorter than MAX_PATH goes to the "A" services as it is; a longer
// one, which those refuse, to the wide services in the form without a length
// limit (wide_text.h), so that a file in a deep folder is seen as it is,
// never taken for missing.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/platform.h"
#include "platform/win32/reads/wide_text.h"

namespace {

DWORD Attributes(const char* path) {
    if (FitsSystemPathLimit(path)) {
        return GetFileAttributesA(path);
    }
    wchar_t* wide = WideFilePath(path);
    DWORD attributes = wide != nullptr ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
    std::free(wide);
    return attributes;
}

// Copies name (at most capacity units of the system's record) into out
// (kEntryNameSize bytes) in the code page exactly; false when it does not
// fit or the code page cannot hold it.
bool CopyEntryName(const wchar_t* name, size_t capacity, char* out) {
    if (wcsnlen(name, capacity) == capacity) {
        return false;
    }
    bool lost = false;
    char* narrow = NarrowedText(CP_ACP, name, &lost);
    const bool fits = narrow != nullptr && !lost && std::strlen(narrow) < kEntryNameSize;
    if (fits) {
        std::memcpy(out, narrow, std::strlen(narrow) + 1);
    }
    std::free(narrow);
    return fits;
}

bool FindLongEntryNames(const char* path, char* longName, char* shortName) {
    wchar_t* wide = WideFilePath(path);
    if (wide == nullptr) {
        return false;
    }
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(wide, &entry);
    std::free(wide);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    const size_t longCapacity = sizeof(entry.cFileName) / sizeof(wchar_t);
    const size_t shortCapacity = sizeof(entry.cAlternateFileName) / sizeof(wchar_t);
    if (!CopyEntryName(entry.cFileName, longCapacity, longName) ||
        !CopyEntryName(entry.cAlternateFileName, shortCapacity, shortName)) {
        longName[0] = '\0';
        shortName[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

bool FitsSystemPathLimit(const char* path) {
    int units = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    return units > 0 && units <= MAX_PATH;
}

PathKind GetPathKind(const char* path) {
    DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return kPathMissing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kPathDirectory : kPathFile;
}

bool FindEntryNames(const char* path, char* longName, char* shortName) {
    longName[0] = '\0';
    shortName[0] = '\0';
    if (!FitsSystemPathLimit(path)) {
        return FindLongEntryNames(path, longName, shortName);
    }
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    static_assert(sizeof(entry.cFileName) <= kEntryNameSize &&
                      sizeof(entry.cAlternateFileName) <= kEntryNameSize,
                  "the system's names always fit");
    size_t longLength = strnlen(entry.cFileName, sizeof(entry.cFileName));
    size_t shortLength = strnlen(entry.cAlternateFileName, sizeof(entry.cAlternateFileName));
    if (longLength == sizeof(entry.cFileName) ||
        shortLength == sizeof(entry.cAlternateFileName)) {
        return false;
    }
    std::memcpy(longName, entry.cFileName, longLength + 1);
    std::memcpy(shortName, entry.cAlternateFileName, shortLength + 1);
    return true;
}

char PathSeparator() { return '\\'; }

char* FullPathName(const char* path) {
    wchar_t* wide = WidenedText(CP_ACP, path);
    wchar_t* full = wide != nullptr ? WideFullPath(wide) : nullptr;
    char* narrow = full != nullptr ? NarrowedFilePath(full) : nullptr;
    std::free(full);
    std::free(wide);
    return narrow;
}

char* ShortPathName(const char* path) {
    wchar_t* wide = WideFilePath(path);
    DWORD units = wide != nullptr ? GetShortPathNameW(wide, nullptr, 0) : 0;
    wchar_t* shortForm =
        units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t))) : nullptr;
    char* narrow = nullptr;
    if (shortForm != nullptr) {
        DWORD written = GetShortPathNameW(wide, shortForm, units);
        narrow = written > 0 && written < units ? NarrowedFilePath(shortForm) : nullptr;
    }
    std::free(shortForm);
    std::free(wide);
    return narrow;
}

bool EntryExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The settings are beside the program, in a folder the user chose for it:
// owners are not asked.
PathOwner GetPathOwner(const char* path) { return EntryExists(path) ? kOwnerUser : kOwnerMissing; }

char* RealPath(const char* path) { return _strdup(path); }

// Any file may be handed to CreateProcess, which tells whether it can run;
// CreateProcessA takes no program path of MAX_PATH characters or more, so
// one past it is no program to start.
ProgramFileKind GetProgramFileKind(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
               ? kProgramFile
               : kNoProgramFile;
}

// A folder the code page cannot name exactly counts as none kept.
char* DriveCurrentDirectory(char drive) {
    const wchar_t name[] = {L'=', static_cast<wchar_t>(drive), L':', L'\0'};
    wchar_t* wide = WideEnvironmentValue(name);
    char* path = nullptr;
    if (wide != nullptr) {
        bool lost = false;
        path = NarrowedText(CP_ACP, wide, &lost);
        if (lost) {
            std::free(path);
            path = nullptr;
        }
    }
    std::free(wide);
    return path;
}
