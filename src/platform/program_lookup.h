// Where a program given by a bare name is found: the start's own lookup,
// shared with pondel-check so that an explanation finds what a start finds.
//
// A bare name (no '\', '/' or ':' on Windows, no '/' on POSIX) is never
// looked up in the current directory, nor in an empty or relative PATH entry:
// a program planted beside the files (an unpacked archive, a download folder)
// must not run in place of the one the settings name. The places searched are
// absolute, so the answer does not depend on the current directory.
//   Windows: Pondel's own folder, the system folder, the 16-bit system folder,
//            the Windows folder, then PATH; ".exe" is added to a name without
//            a dot, as CreateProcess adds it.
//   POSIX:   PATH (/bin:/usr/bin when it is not set), as posix_spawnp reads it.
// One implementation per system: win32/reads/ and posix/reads/.
#ifndef PONDEL_PLATFORM_PROGRAM_LOOKUP_H
#define PONDEL_PLATFORM_PROGRAM_LOOKUP_H

#include <cstddef>

// true when name names no folder: it is looked up, never taken from where the
// program stands.
bool IsBareProgramName(const char* name);

enum BareLookup {
    kBareFound = 0,         // path holds the full path of the file to start
    kBareNotFound = 1,      // in none of the places
    kBareNotRunnable = 2,   // only files that may not be run (POSIX: no execute right)
};

// Looks the bare name up in the places above, in order; the first file that
// can be started wins. path gets its full path (size bytes); a path that does
// not fit counts as not found.
BareLookup LookUpBareProgram(const char* name, char* path, size_t size);

#endif
