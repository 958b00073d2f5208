// Writing a settings file's new bytes into the file itself, so that it keeps
// what a new file would lose: its other names (hard links), its owner, mode,
// extended attributes, and the appends of writers that take no lock (a log
// line echoed into it), which a file put in its place would drop with the old
// one, together with everything such a writer appends to it later.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_REWRITE_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_REWRITE_H

#include <cstddef>

#include "platform/posix/reads/profile_file.h"

// Reads the contents of the open file fd (open for reading and writing, its
// lock held) for a rewrite, whole: a one-byte append, which waits for the
// writes in progress and lands at the file's end, tells where they end, and
// they are read up to there. The byte belongs to the rewrite, which must
// follow (RewriteInPlace or AbandonRewrite); signals are to be held from
// here to its end. false when the file cannot grow by a byte or be read: it
// then stays as it was.
bool ReadForRewrite(int fd, FileBytes* old);

// Puts bytes in place of old, as ReadForRewrite read it; their first
// unchanged bytes are old's. Bytes that others appended after old end up
// after the new bytes. The file is durable when it returns. false when the
// file could not be written: it then holds old again, as far as the system
// lets it.
bool RewriteInPlace(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged);

// Gives up the rewrite that ReadForRewrite began: the file holds old again.
void AbandonRewrite(int fd, const FileBytes& old);

#endif
