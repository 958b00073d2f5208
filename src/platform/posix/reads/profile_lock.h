// The advisory lock of a settings file (flock): Pondel's writes hold it
// exclusively for their read, change and write, its reads hold it shared
// while they read, so that no Pondel run loses another's key or reads a write
// half done. Programs that take no lock are not held back by it.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_LOCK_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_LOCK_H

enum ProfileLockResult {
    kLockHeld = 0,
    kLockBusy = 1,      // another holder kept it for the whole wait
    kLockNotTaken = 2,  // the file system takes no such locks, or none can be had
};

enum ProfileLockKind {
    kLockShared = 0,
    kLockExclusive = 1,
};

// Locks the open file fd, waiting a bounded time for another holder (a write
// of Pondel's takes milliseconds). The lock ends when fd is closed.
ProfileLockResult LockProfile(int fd, ProfileLockKind kind);

#endif
