// Texts and file paths between the code page and UTF-16, exactly: the system
// holds names in UTF-16, and a name that comes back to the program in its
// code page must name the same file, never a look-alike (best fit would turn
// ¥ into \ and é into e).
#ifndef PONDEL_PLATFORM_WIN32_READS_WIDE_TEXT_H
#define PONDEL_PLATFORM_WIN32_READS_WIDE_TEXT_H

#include <windows.h>

// text, in the code page codePage, in UTF-16, in memory to release with
// free(); null when it is no text of that code page or the memory cannot be
// had.
wchar_t* WidenedText(UINT codePage, const char* text);

// text in the code page codePage, exactly: *lost tells whether a character had
// to become the default character ('?'). In memory to release with free();
// null when it cannot be had.
char* NarrowedText(UINT codePage, const wchar_t* text, bool* lost);

// The value of the environment variable name, read in UTF-16 as the "A" form
// of the read cuts values that hold double-byte characters on some systems.
// In memory to release with free(); null when it is not set or cannot be had.
wchar_t* WideEnvironmentValue(const wchar_t* name);

// The full path of path, as GetFullPathNameW gives it, in memory to release
// with free(); null when it cannot be had.
wchar_t* WideFullPath(const wchar_t* path);

// The UTF-16 form of path (in the code page) that the wide file services
// take: as it is while it is shorter than MAX_PATH, else its full path in the
// form without a length limit ("\\?\C:\...", "\\?\UNC\server\share\..."). In
// memory to release with free(); null when it cannot be had.
wchar_t* WideFilePath(const char* path);

// A path that a wide file service gave, without the "\\?\" form WideFilePath
// may have added, in the code page exactly; null when the code page cannot
// hold it or the memory cannot be had.
char* NarrowedFilePath(const wchar_t* path);

#endif
