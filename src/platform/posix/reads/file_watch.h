// Tells whether the file at a path may differ from the one that was read, so
// that a kept copy of it is used only while it is the file's contents.
//
// Three ways.
//
// The status comparison asks for the file's status at every question (a stat
// call) and compares device, inode, size, mode, and the modification and
// change times in nanoseconds. Where the kernel gives a change that follows a
// query of the times a time of its own (Linux 6.13 and later on ext4, xfs,
// btrfs and tmpfs) that sees every edit; elsewhere an edit that keeps the size
// within one tick of the file system's clock escapes it.
//
// The kernel's notifications see every change as it happens, and signal each
// event (SIGIO) in the writer's own call, so asking costs no lookup of a path
// (the folders': one fstat; the file's: no system call until something
// happened). Two kinds:
//   - the folders' (dnotify): every folder along the path and along its real
//     path (a link resolved), for entries created, deleted or renamed (a save
//     by rename, a deletion, a re-creation, a folder moved away, a link
//     pointed elsewhere), and the folder that holds the file, for writes and
//     attribute changes of its entries. They cost a few system calls to set
//     up and nothing to end. A change of another entry of those folders is
//     taken for a change of the file. A write through another link of the
//     file is told to the folder of that link only, so a file of more than
//     one link is watched by the second kind. A link made to the file during
//     the run, in a folder that is not watched, is told to no folder: the
//     file is kept open, and its status (fstat, no lookup of the path) asked
//     at each of the first kStatusQuestions questions, as a new link changes
//     its link count and its change time (and so does a write through any
//     link). A run that asks more gets the file's own notifications for the
//     file alone (one inotify watch) beside the folders': their end costs the
//     kernel from a tenth of a millisecond on an idle machine to some
//     milliseconds on a loaded one, less than the questions' fstat calls of
//     such a run.
//   - the file's (inotify): writes and attribute changes of the file itself,
//     through any link, and the entries of the path's folders, by name. The
//     kernel takes milliseconds to tear them down when the program ends.
// They are not had on a network or FUSE file system, without the kernel's
// support, or where SIGIO has a handler of someone else's: there the status
// is compared. Not seen by any: a change of the permissions of a folder on the
// path.
#ifndef PONDEL_PLATFORM_POSIX_READS_FILE_WATCH_H
#define PONDEL_PLATFORM_POSIX_READS_FILE_WATCH_H

#include <sys/stat.h>

#include <cstddef>

constexpr int kMaxWatchedNames = 64;

// Questions of a run answered by the status of the file kept open, while the
// folders' notifications watch it.
constexpr unsigned long kStatusQuestions = 16384;

enum WatchKind {
    kWatchStatus = 0,
    kWatchFolders = 1,
    kWatchFile = 2,
};

struct WatchedFolder {
    int descriptor;  // the folder, open
    dev_t device;
    ino_t inode;
};

struct WatchedName {
    int descriptor;    // the watch of the directory that holds the entry
    const char* name;  // the entry's name, within FileWatch::names
    size_t length;
};

struct FileWatch {
    WatchKind kind;
    WatchedFolder folders[kMaxWatchedNames];  // kWatchFolders
    int folderCount;
    int file;          // kWatchFolders: the file that was read, open (-1: none)
    unsigned long questions;  // kWatchFolders: asked of the file kept open
    int notify;        // kWatchFile, and kWatchFolders past kStatusQuestions:
                       // the inotify descriptor
    int fileWatch;     // the watch of the file itself
    char* names;       // copies of the path and of its real path
    WatchedName entries[kMaxWatchedNames];
    int entryCount;
    bool changed;      // a change was seen
    struct stat read;  // the status of the file that was read
};

// Starts watching path, with notifications when notifications is true and
// the system has them (the folders', unless NoteFileRead finds that the file
// needs its own), else by comparing the status. Call it before the file is
// read, so that a change made while it is read is seen.
void StartFileWatch(FileWatch* watch, const char* path, bool notifications);

// Tells the watch the status (fstat) of the file opened at path (fd) before
// the file is read, and, while notifications watch it, the file system it is
// on; the folders' notifications keep the file open.
void NoteFileRead(FileWatch* watch, const char* path, int fd, const struct stat& info);

// A watch that compares the status goes on with notifications where the
// system has them; the status is compared once more, so that a change made
// before they started is seen too.
void WatchWithNotifications(FileWatch* watch, const char* path);

// true when the file at path may have changed since it was read. path is the
// one given to StartFileWatch.
bool FileMayHaveChanged(FileWatch* watch, const char* path);

void StopFileWatch(FileWatch* watch);

#endif
