// The program's current directory, changed for a command's working directory.
// A file of its own: it is an action on the process, kept apart from the file
// services, which only read, so that pondel-check can link those alone.
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/reads/kept_profile.h"

bool ChangeCurrentDirectory(const char* path) {
    if (chdir(path) != 0) return false;
    NoteCurrentDirectoryChanged();
    return true;
}
