// Windows paths as the system reads them (the grammar GetFullPathName
// follows), in one place for the program choice and pondel-check alike. '\'
// and '/' both separate; every scan walks with the lead-byte rule, so the
// second byte of ソ (0x83 0x5C) is never taken for a separator.
//
//   \\?\...  \\.\...     a device path, read by the system as it is; its root
//                        runs to the separator after its first component
//                        ("\\?\C:", "\\.\pipe")
//   \\server\share\...   a network (UNC) path; its root is "\\server\share"
//   C:\...               a path from the root of drive C; its root is "C:"
//   C:...                a path in the current directory of drive C: the
//                        current directory when that is on C, else the one the
//                        system keeps for C (the environment's "=C:", which
//                        cmd.exe sets), else the root of C
//   \...                 a path from the root of the current directory
//   anything else        a path in the current directory
#ifndef PONDEL_TEXT_WINDOWS_PATH_H
#define PONDEL_TEXT_WINDOWS_PATH_H

#include <cstddef>

enum WindowsPathForm {
    kWindowsRelativePath,       // "x", "..\x"
    kWindowsDriveRelativePath,  // "C:x", "C:"
    kWindowsRootRelativePath,   // "\x"
    kWindowsDrivePath,          // "C:\x"
    kWindowsNetworkPath,        // "\\server\share\x"
    kWindowsDevicePath,         // "\\?\C:\x", "\\.\pipe\x"
};

WindowsPathForm WindowsPathFormOf(const char* path);

// true when path does not depend on a current directory: a drive, network
// or device path.
bool IsWindowsAbsolutePath(const char* path);

// true when name names no folder (no separator, no drive): a bare name, which
// a program's start looks up in fixed places.
bool IsWindowsBareName(const char* name);

// The length of the root of path: "C:" of a drive path or a drive-relative
// one, "\\server\share" of a network path, "\\?\C:" of a device path; 0 for
// a path without one.
size_t WindowsRootLength(const char* path);

// folder, a '\' unless folder is empty or ends with a separator or name is
// empty, and name, into out (size bytes). false when it does not fit.
bool JoinWindowsPath(const char* folder, const char* name, char* out, size_t size);

// The current directory the system keeps for a drive (its letter), as an
// absolute path in memory to release with free(); null when it keeps none.
typedef char* (*DriveDirectoryQuery)(char drive);

// path as the system reads it in the current directory current (an absolute
// path), into out (size bytes): an absolute path as it is, the others by the
// rules above (driveDirectory answers for a drive other than current's; null
// when nothing is kept). Nothing is normalised ("..\x" stays). false when
// current is "" and path needs it, or the path does not fit (out is then
// "").
bool ReadWindowsPath(const char* current, const char* path, DriveDirectoryQuery driveDirectory,
                     char* out, size_t size);

#endif
