// The bytes of a settings file after a write, in the file's own encoding
// (profile_encoding.h): the change is worked out on the file's text, as the
// reads see it, and made to its bytes, so every other byte stays as it was.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_CHANGE_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_CHANGE_H

#include <cstddef>

#include "platform/posix/reads/profile_file.h"

// The file's bytes after key=value is written into section (malloc'd), and
// how many of its first bytes stay as they were. old is the file as it is
// (no bytes for a new file, which gets the locale's character set). false
// when memory runs out, when the write would not read back (ini_file.h), or
// when the section, key or value has no UTF-16 form for a UTF-16 file.
bool BuildChangedFile(const FileBytes& old, const char* section, const char* key, const char* value,
                      FileBytes* changed, size_t* unchanged);

#endif
