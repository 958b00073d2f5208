// Finding the file that a settings write goes to. Every symbolic link on the
// path is followed, one component at a time, to what it names, also when
// that does not exist yet: a dangling link names where the new file goes, and
// stays a link. A link that lies in a sticky folder everyone may write (such
// as /tmp) is followed only when it belongs to the writer or to the folder's
// owner, the rule of the kernel's protected_symlinks, applied whether or not
// the system has it on: so a link that another user planted there never
// leads the write into a file the writer did not choose.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_TARGET_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_TARGET_H

#include <sys/stat.h>

enum TargetResult {
    kTargetFound = 0,    // an entry that is no link: status tells what it is
    kTargetMissing = 1,  // no entry of that name in an existing folder
    kTargetRefused = 2,  // a folder on the path is missing or cannot be entered,
                         // a link may not be followed, or there are too many
};

struct ProfileTarget {
    int folder;          // an O_PATH descriptor of the folder that holds it
    char* name;          // its name in that folder (malloc'd)
    struct stat status;  // kTargetFound: the entry's own status (lstat)
};

// Follows path to its file. On kTargetFound and kTargetMissing, target holds
// what ReleaseProfileTarget gives back.
TargetResult FindProfileTarget(const char* path, ProfileTarget* target);

void ReleaseProfileTarget(ProfileTarget* target);

#endif
