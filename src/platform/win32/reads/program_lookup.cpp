// The lookup of a bare program name on Windows: the places CreateProcess
// searches, in its order, without the current directory (program_lookup.h).
// PATH is read in UTF-16 and converted, as the "A" form of the environment
// read cuts values that hold double-byte characters on some systems; a PATH
// entry that the code page cannot hold, or that is not absolute, is passed
// over.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/program_lookup.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// A drive-absolute path (C:\...) or a network one (\\server\...).
bool IsAbsolute(const char* path) {
    const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    return (letter && path[1] == ':' && IsSlash(path[2])) || (IsSlash(path[0]) && IsSlash(path[1]));
}

// name in folder (folder, a separator unless it ends with one, name), with
// ".exe" added when addExe; true when it is a file.
bool FoundIn(const char* folder, size_t folderLength, const char* name, bool addExe, char* path,
             size_t size) {
    path[0] = '\0';
    if (folderLength == 0 || !AppendBytes(path, size, folder, folderLength)) {
        return false;
    }
    // The last byte alone would take the second byte of a double-byte
    // character for a separator: walk the folder.
    bool endsWithSeparator = false;
    for (size_t i = 0; path[i] != '\0'; i += CharacterLength(path, i)) {
        endsWithSeparator = IsSlash(path[i]) && path[i + 1] == '\0';
    }
    return (endsWithSeparator || AppendText(path, size, "\\")) && AppendText(path, size, name) &&
           (!addExe || AppendText(path, size, ".exe")) && GetPathKind(path) == kPathFile;
}

bool FoundInSystemFolder(UINT(WINAPI* folderOf)(LPSTR, UINT), const char* suffix,
                         const char* name, bool addExe, char* path, size_t size) {
    char folder[MAX_PATH + 16];
    UINT length = folderOf(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !AppendText(folder, sizeof(folder), suffix)) {
        return false;
    }
    return FoundIn(folder, std::strlen(folder), name, addExe, path, size);
}

// PATH in the system's code page, in memory to release with free(); null when
// it is not set or cannot be had.
char* PathVariable() {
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

bool FoundOnPath(const char* name, bool addExe, char* path, size_t size) {
    char* variable = PathVariable();
    bool found = false;
    for (const char* entry = variable; entry != nullptr && !found;) {
        const char* end = std::strchr(entry, ';');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        // An entry may be written in double quotes.
        const char* folder = entry;
        if (length >= 2 && folder[0] == '"' && folder[length - 1] == '"') {
            ++folder;
            length -= 2;
        }
        // A '?' stands where the code page could not hold a character: no
        // file name holds one.
        char copy[MAX_PATH * 2];
        if (length > 0 && length < sizeof(copy) && std::memchr(folder, '?', length) == nullptr) {
            std::memcpy(copy, folder, length);
            copy[length] = '\0';
            found = IsAbsolute(copy) && FoundIn(copy, length, name, addExe, path, size);
        }
        entry = end != nullptr ? end + 1 : nullptr;
    }
    std::free(variable);
    return found;
}

}  // namespace

bool IsBareProgramName(const char* name) {
    for (size_t i = 0; name[i] != '\0'; i += CharacterLength(name, i)) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
            return false;
        }
    }
    return true;
}

BareLookup LookUpBareProgram(const char* name, char* path, size_t size) {
    if (name[0] == '\0' || size == 0) {
        return kBareNotFound;
    }
    const bool addExe = std::strchr(name, '.') == nullptr;
    char* own = OwnProgramPath();
    bool found = own != nullptr && FoundIn(own, FileNameStart(own), name, addExe, path, size);
    std::free(own);
    found = found || FoundInSystemFolder(GetSystemDirectoryA, "", name, addExe, path, size) ||
            FoundInSystemFolder(GetWindowsDirectoryA, "\\System", name, addExe, path, size) ||
            FoundInSystemFolder(GetWindowsDirectoryA, "", name, addExe, path, size) ||
            FoundOnPath(name, addExe, path, size);
    if (!found) {
        path[0] = '\0';
    }
    return found ? kBareFound : kBareNotFound;
}
