// File attributes and directory entries through the Win32 "A" file services,
// and what a path names for a start.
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
