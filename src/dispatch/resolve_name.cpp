// Name resolution: only the last component is replaced by what the file
// system stored, so the directory part stays exactly as the user typed it.
#include "dispatch/resolve_name.h"

#include <cstring>

#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "text/windows_path.h"

ResolveResult ResolveName(const char* path, char* longForm, char* shortForm) {
    if (!CopyText(longForm, kTextBufferSize, path)) {
        longForm[0] = '\0';
        shortForm[0] = '\0';
        return kResolveTooLong;
    }
    std::memcpy(shortForm, longForm, std::strlen(longForm) + 1);
    if (path[0] == '\0') {
        return kResolved;
    }
    int kind = GetPathKind(path);
    if (kind == kPathMissing) {
        return kResolveMissing;
    }
    char storedName[kEntryNameSize];
    char shortName[kEntryNameSize];
    // The search answers "dir\." and "dir\.." with the name of the folder they
    // lead to; put in place of the dots that would name a folder that is not
    // there, so such a path is passed on as typed.
    const char* lastComponent = path + FileNameStart(path);
    int dotsOnly = std::strcmp(lastComponent, ".") == 0 || std::strcmp(lastComponent, "..") == 0;
    if (!dotsOnly && FindEntryNames(path, storedName, shortName)) {
        size_t directoryLength = FileNameStart(path);
        longForm[directoryLength] = '\0';
        if (shortName[0] != '\0') {
            shortForm[directoryLength] = '\0';
            if (!AppendText(shortForm, kTextBufferSize, shortName)) {
                return kResolveTooLong;
            }
        }
        if (!AppendText(longForm, kTextBufferSize, storedName)) {
            return kResolveTooLong;
        }
    }
    char separator[2] = {PathSeparator(), '\0'};
    size_t longLength = std::strlen(longForm);
    // A test of the single last byte: a name ending in ソ (0x83 0x5C) gets no
    // separator on Windows.
    if (kind == kPathDirectory && longForm[longLength - 1] != separator[0]) {
        if (!AppendText(longForm, kTextBufferSize, separator) ||
            !AppendText(shortForm, kTextBufferSize, separator)) {
            return kResolveTooLong;
        }
    }
    return kResolved;
}

void Resolve(const char* path, ResolvedName* name) {
    name->result = ResolveName(path, name->longForm, name->shortForm);
}

bool NamedFromCurrentDirectory(const char* path) {
    if (path[0] == '\0') {
        return false;
    }
    return PathSeparator() == '\\' ? !IsWindowsAbsolutePath(path) : path[0] != '/';
}
