// The process's current directory on POSIX: the folder a command starts in.
// The folder the program started in is kept open before the first change, so
// that the program returns to that very folder, even where it was renamed or
// its path has grown too long to name.
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/reads/profile_kept_copy.h"

namespace {

#ifdef O_PATH
const int kFolderOnly = O_PATH;  // needs no right to read the folder
#else
const int kFolderOnly = O_RDONLY;
#endif

int startingDirectory = -1;  // kept at the first change
bool changed = false;        // a change since the last return

}  // namespace

// No change is made where the way back could not be kept.
bool ChangeCurrentDirectory(const char* path) {
    if (startingDirectory < 0) {
        startingDirectory = open(".", kFolderOnly | O_DIRECTORY | O_CLOEXEC);
        if (startingDirectory < 0) {
            return false;
        }
    }
    if (chdir(path) != 0) {
        return false;
    }
    changed = true;
    NoteCurrentDirectoryChanged();
    return true;
}

bool ReturnToStartingDirectory() {
    if (!changed) {
        return true;
    }
    if (fchdir(startingDirectory) != 0) {
        return false;
    }
    changed = false;
    NoteCurrentDirectoryChanged();
    return true;
}

char* CurrentDirectoryPath() { return getcwd(nullptr, 0); }
