// What pondel-check asks of the system beyond platform.h: the directory it
// starts in, the outcome of a change of directory, and texts converted for
// its output. One
// implementation per system: posix/ and win32/.
#ifndef PONDEL_CHECK_CHECK_SYSTEM_H
#define PONDEL_CHECK_CHECK_SYSTEM_H

#include <cstdio>
#include <string>

#include "platform/platform.h"

// The current directory the check starts in: the one Pondel, started in its
// place, would start its first command in. "" when it cannot be had.
std::string StartingDirectory();

// true when path does not depend on a current directory.
bool IsAbsolutePath(const char* path);

// path made absolute against the check's own current directory (unchanged
// when it is absolute already).
std::string AbsolutePath(const char* path);

// The directory a change to path would lead to from current (the recorded
// current directory, not the check's own): true and *reached set when the change
// would succeed, false when it would fail (the directory stays current).
bool DirectoryChange(const std::string& current, const char* path, std::string* reached);

// What OpenForReading opened.
enum OpenedKind {
    kOpenedFile,    // a regular file, of *size bytes when it was opened
    kOpenedFolder,  // a directory
    kOpenedOther,   // a device, a FIFO, a socket: nothing a settings file can be
};

// Opens path to read its bytes, without waiting on it: a FIFO that no one
// writes is opened and told as one, not waited for. Null when it cannot be
// opened, errno telling why.
std::FILE* OpenForReading(const char* path, OpenedKind* kind, unsigned long long* size);

// Appends text converted to UTF-8 (for JSON) from the character set of its
// kind (platform.h). Bytes that do
// not convert become U+FFFD.
void AppendUtf8(std::string* out, const char* text, TextKind kind);

// Appends text for the check's plain output: in the locale's character set on
// POSIX, outside text with its control characters other than line feeds
// escaped, so that a name cannot drive the terminal; in UTF-8 on Windows,
// where WriteOutput gives it its final form.
void AppendOutputText(std::string* out, const char* text, TextKind kind);

enum OutputForm {
    kPlainOutput,  // composed with AppendOutputText
    kJsonOutput,   // UTF-8
};

// Writes output to stream (stdout or stderr) and flushes it. On POSIX as it
// is. On Windows, to a console with the console's wide API, so that every
// character reads right whatever the console's code page; to a file or a
// pipe, plain output in the ANSI code page, JSON as it is.
void WriteOutput(std::FILE* stream, const std::string& text, OutputForm form);

#endif
