// The Windows path grammar of windows_path.h.
#include "text/windows_path.h"

#include <cstdlib>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"

namespace {

// Sorts a path into one of six forms by its first few characters, then uses that form to find the
// root, to tell whether the path is absolute and to build the full path it stands for in a given
// current directory. WindowsPathFormOf makes the choice, and the root and reading functions branch
// on it. Nothing is kept between calls: results go into the caller's buffer, and false means that
// no complete path was built.
bool HasDrive(const char* path) { return IsAsciiLetter(path[0]) && path[1] == ':'; }

bool BeginsWithTwoSeparators(const char* path) {
    return IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]);
}

// The index of the next separator at or after i, or of the end.
size_t ComponentEnd(const char* path, size_t i) {
    while (path[i] != '\0' && !IsWindowsSeparator(path[i])) {
        i += CharacterLength(path, i);
    }
    return i;
}

// The folder a drive-relative path on drive is read in: current when it is
// on that drive, else what the system keeps for it, else its root (the
// system keeps and names drives by their capital letters).
bool DriveFolder(const char* current, char letter, DriveDirectoryQuery driveDirectory, char* out,
                 size_t size) {
    if (HasDrive(current) && AsciiLower(current[0]) == AsciiLower(letter)) {
        return CopyText(out, size, current);
    }
    const char drive = static_cast<char>(AsciiLower(letter) - 'a' + 'A');
    char* kept = driveDirectory != nullptr ? driveDirectory(drive) : nullptr;
    // An answer for another drive, or one like "C:x" with no separator after the colon, is passed
    // over for the root. HasDrive comes first so that kept[2] is read only when two characters
    // precede it.
    const bool useKept = kept != nullptr && HasDrive(kept) &&
                         AsciiLower(kept[0]) == AsciiLower(drive) && IsWindowsSeparator(kept[2]);
    bool fits;
    if (useKept) {
        fits = CopyText(out, size, kept);
    } else {
        const char root[] = {drive, ':', '\\', '\0'};
        fits = CopyText(out, size, root);
    }
    // Both branches have copied their text by now, so the query's memory can go; free() accepts
    // null.
    std::free(kept);
    return fits;
}

}  // namespace

bool JoinWindowsPath(const char* folder, const char* name, char* out, size_t size) {
    size_t length = 0;
    bool endsWithSeparator = false;
    for (size_t i = 0; folder[i] != '\0'; i += CharacterLength(folder, i)) {
        // Set anew for each character, so the last one decides. i stands only on first bytes, so a
        // folder ending in ソ still gets its '\'.
        endsWithSeparator = IsWindowsSeparator(folder[i]) && folder[i + 1] == '\0';
        length = i + 1;
    }
    // Clears out before folder and name are read, so neither may be the same buffer as out.
    out[0] = '\0';
    return AppendText(out, size, folder) &&
           (length == 0 || endsWithSeparator || name[0] == '\0' ||
            AppendText(out, size, "\\")) &&
           AppendText(out, size, name);
}

WindowsPathForm WindowsPathFormOf(const char* path) {
    // Must come before the single separator test, which would also match these paths.
    if (BeginsWithTwoSeparators(path)) {
        return (path[2] == '?' || path[2] == '.') && IsWindowsSeparator(path[3])
                   ? kWindowsDevicePath
                   : kWindowsNetworkPath;
    }
    if (IsWindowsSeparator(path[0])) {
        return kWindowsRootRelativePath;
    }
    if (HasDrive(path)) {
        return IsWindowsSeparator(path[2]) ? kWindowsDrivePath : kWindowsDriveRelativePath;
    }
    return kWindowsRelativePath;
}

bool IsWindowsAbsolutePath(const char* path) {
    const WindowsPathForm form = WindowsPathFormOf(path);
    return form == kWindowsDrivePath || form == kWindowsNetworkPath || form == kWindowsDevicePath;
}

bool IsWindowsBareName(const char* name) {
    for (size_t i = 0; name[i] != '\0'; i += CharacterLength(name, i)) {
        if (IsWindowsSeparator(name[i]) || name[i] == ':') {
            return false;
        }
    }
    return true;
}

size_t WindowsRootLength(const char* path) {
    switch (WindowsPathFormOf(path)) {
        case kWindowsDrivePath:
        case kWindowsDriveRelativePath:
            return 2;
        case kWindowsNetworkPath: {
            // For "\\server\share\x" server is 8 and the result 14; "\\server" alone gives 8.
            const size_t server = ComponentEnd(path, 2);
            return IsWindowsSeparator(path[server]) ? ComponentEnd(path, server + 1) : server;
        }
        case kWindowsDevicePath:
            return ComponentEnd(path, 4);
        default:
            return 0;
    }
}

bool ReadWindowsPath(const char* current, const char* path, DriveDirectoryQuery driveDirectory,
                     char* out, size_t size) {
    out[0] = '\0';
    bool read = false;
    switch (WindowsPathFormOf(path)) {
        case kWindowsDrivePath:
        case kWindowsNetworkPath:
        case kWindowsDevicePath:
            read = CopyText(out, size, path);
            break;
        case kWindowsDriveRelativePath: {
            char folder[4096];
            // With current "C:\work", "C:x" becomes "C:\work" joined with "x". A folder that does
            // not fit the 4096 bytes fails the read, however large out is.
            read = DriveFolder(current, path[0], driveDirectory, folder, sizeof(folder)) &&
                   JoinWindowsPath(folder, path + 2, out, size);
            break;
        }
        case kWindowsRootRelativePath:
            // Only the root of current is kept: "\x" read in "C:\work" gives "C:" and "\x".
            read = current[0] != '\0' &&
                   AppendBytes(out, size, current, WindowsRootLength(current)) &&
                   AppendText(out, size, path);
            break;
        case kWindowsRelativePath:
            // Without the test for "", the join would succeed and return path still relative.
            read = current[0] != '\0' && JoinWindowsPath(current, path, out, size);
            break;
    }
    if (!read) {
        out[0] = '\0';
    }
    return read;
}
