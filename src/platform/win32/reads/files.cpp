// File attributes and directory entries through the Win32 "A" file services,
// what a path names for a start, and the current directory kept for a drive.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

PathKind GetPathKind(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return kPathMissing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kPathDirectory : kPathFile;
}

bool FindEntryNames(const char* path, char* longName, char* shortName) {
    longName[0] = '\0';
    shortName[0] = '\0';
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

bool EntryExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The settings are beside the program, in a folder the user chose for it:
// owners are not asked.
PathOwner GetPathOwner(const char* path) { return EntryExists(path) ? kOwnerUser : kOwnerMissing; }

char* RealPath(const char* path) {
    const size_t size = std::strlen(path) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, path, size);
    }
    return copy;
}

// Any file may be handed to CreateProcess, which tells whether it can run.
ProgramFileKind GetProgramFileKind(const char* path) {
    return GetPathKind(path) == kPathFile ? kProgramFile : kNoProgramFile;
}

// Read in UTF-16, as the "A" form of the environment read cuts values that
// hold double-byte characters on some systems; a folder the code page cannot
// name exactly counts as none kept.
char* DriveCurrentDirectory(char drive) {
    const wchar_t name[] = {L'=', static_cast<wchar_t>(drive), L':', L'\0'};
    DWORD units = GetEnvironmentVariableW(name, nullptr, 0);
    wchar_t* wide =
        units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t))) : nullptr;
    char* path = nullptr;
    if (wide != nullptr && GetEnvironmentVariableW(name, wide, units) < units) {
        // UTF-8 holds every character and takes no best-fit flags.
        const bool utf8 = CodePageIsUtf8();
        const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL lost = FALSE;
        int size = WideCharToMultiByte(CP_ACP, flags, wide, -1, nullptr, 0, nullptr,
                                       utf8 ? nullptr : &lost);
        path = size > 0 && !lost ? static_cast<char*>(std::malloc(static_cast<size_t>(size)))
                                 : nullptr;
        if (path != nullptr) {
            WideCharToMultiByte(CP_ACP, flags, wide, -1, path, size, nullptr, nullptr);
        }
    }
    std::free(wide);
    return path;
}
