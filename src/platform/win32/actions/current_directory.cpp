// The program's current directory, changed for a command's working directory.
// A file of its own: it is an action on the process, kept apart from the file
// services, which only read, so that pondel-check can link those alone.
#include <windows.h>

#include "platform/platform.h"

bool ChangeCurrentDirectory(const char* path) { return SetCurrentDirectoryA(path) != 0; }
