// Tells whether the file at a path may differ from the one that was read, so
// that a kept copy of it is used only while it is the file's contents.
//
// Two ways. The status comparison asks for the file's status at every
// question (a stat call) and compares device, inode, size, mode, and the
// modification and change times in nanoseconds. Where the kernel gives a
// change that follows a query of the times a time of its own (Linux 6.13 and
// later on ext4, xfs, btrfs and tmpfs) that sees every edit; elsewhere an edit
// that keeps the size within one tick of the file system's clock escapes it.
//
// The kernel's notifications (inotify on a local file system) see every
// change as it happens: writes and attribute changes of the file, and every
// directory entry along the path and along its real path (a link resolved)
// that is created, deleted or renamed: a save by rename, a deletion, a
// re-creation, a folder moved away. The kernel signals each event (SIGIO) as
// it queues it, in the writer's own call, so asking costs no system call
// until something happened. They are not had on a network or FUSE file
// system, without inotify, or where SIGIO has a handler of someone else's:
// there the status is compared. Not seen by either: a change of the
// permissions of a folder on the path.
#ifndef PONDEL_PLATFORM_POSIX_READS_FILE_WATCH_H
#define PONDEL_PLATFORM_POSIX_READS_FILE_WATCH_H

#include <sys/stat.h>

#include <cstddef>

constexpr int kMaxWatchedNames = 64;

struct WatchedName {
    int descriptor;    // the watch of the directory that holds the entry
    const char* name;  // the entry's name, within FileWatch::names
    size_t length;
};

struct FileWatch {
    int notify;        // the inotify descriptor; -1: the status comparison
    int fileWatch;     // the watch of the file itself
    char* names;       // copies of the path and of its real path
    WatchedName entries[kMaxWatchedNames];
    int entryCount;
    bool changed;      // a change was seen
    struct stat read;  // the status of the file that was read
};

// Starts watching path, with the kernel's notifications when notifications
// is true and the system has them, else by comparing the status. Call it before
// the file is read, so that a change made while it is read is seen.
void StartFileWatch(FileWatch* watch, const char* path, bool notifications);

// Tells the watch the status (fstat) of the file that was read, and the file
// system it is on.
void NoteFileRead(FileWatch* watch, int fd, const struct stat& info);

// true when the file at path may have changed since it was read. path is the one given to
// StartFileWatch.
bool FileMayHaveChanged(FileWatch* watch, const char* path);

void StopFileWatch(FileWatch* watch);

#endif
