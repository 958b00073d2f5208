// The program's own arguments on Windows, for the entries of pondel.exe and
// pondel-check.exe.
#ifndef PONDEL_PLATFORM_WIN32_READS_PROGRAM_ARGUMENTS_H
#define PONDEL_PLATFORM_WIN32_READS_PROGRAM_ARGUMENTS_H

#include "text/windows_command_line.h"

// The program's arguments: ownPath, then those of its command line split by
// Pondel's own rules. The system holds the command line in UTF-16; it is
// split there, and each argument converted to the code page exactly, never
// to a look-alike (best fit would turn ¥ into \ and ¦ into |, which the split
// of the code page's command line would then read as syntax). An argument
// the code page cannot hold gets '?' where it lost characters, and
// LostArgumentName names it. false when the memory cannot be had (out is
// then empty).
bool SplitProgramArguments(const char* ownPath, ArgVector* out);

// The program's own path (OwnProgramPath) in UTF-8 when the code page could
// not hold it, for LostArgumentName(0); null when nothing was lost.
const char* LostOwnProgramPath();

#endif
