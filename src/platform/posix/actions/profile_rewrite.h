// Writing a settings file's new bytes into the file itself, so that it keeps
// what a new file would lose: its other names (hard links), its owner, mode,
// extended attributes, and the appends of writers that take no lock (a log
// line echoed into it), which a file put in its place would drop with the old
// one, together with everything such a writer appends to it later.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_REWRITE_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_REWRITE_H

#include <cstddef>

#include "platform/posix/reads/profile_file.h"

// Puts bytes in place of old, the file's contents as read through fd (open
// for reading and writing, its lock held); their first unchanged bytes are
// old's. Bytes that others appended after old end up after the new bytes.
// The file is durable when it returns; signals are held meanwhile. false when
// the file could not be written: it then holds old again, as far as the
// system lets it.
bool RewriteInPlace(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged);

#endif
