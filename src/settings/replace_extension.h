// Turns a program path into the stem of its settings file's path.
#ifndef PONDEL_SETTINGS_REPLACE_EXTENSION_H
#define PONDEL_SETTINGS_REPLACE_EXTENSION_H

#include <cstddef>

// Changes name (a NUL-terminated text in a buffer of size bytes) so that it
// ends with a dot and no extension: the last dot of the last path component
// stays and what follows it goes; a last component without a dot gets one.
// false when the added dot has no room (name unchanged).
bool ReplaceExtension(char* name, size_t size);

#endif
