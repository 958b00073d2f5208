// The watch of one settings file (file_watch.h tells what it sees). One watch
// is open at a time: the profile service keeps one file. The folders' and the
// file's notifications signal SIGIO for every event; the handler only notes
// that there is something to look at. The folders' notifications tell no
// name, so a note is a change. The file's queue its events: the next question
// reads them and looks for one about the file or an entry of its path; the
// note is cleared before the events are read, so an event queued meanwhile
// notes itself again.
#include "platform/posix/reads/file_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The folders' notifications: the entries of every folder on the paths, and
// the writes and attribute changes of the entries of the folder that holds
// the file. Only that folder's entries are watched for writes: a watch of
// them makes the kernel mark every entry of the folder that it holds in
// memory, milliseconds for a folder such as /tmp.
const int kEntryNotes = DN_CREATE | DN_DELETE | DN_RENAME | DN_MULTISHOT;
const int kContentNotes = DN_MODIFY | DN_ATTRIB;

// The file's notifications: whatever changes the file's contents or whether
// it may be read.
const uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Entries of a directory on the path that appear or go; events on the
// directory itself (its watch lost) come without a name. Not its entries'
// attributes (the kernel would mark its entries, as above): the file's own
// are watched on the file.
const uint32_t kDirectoryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// File systems where inotify sees only the changes made on this machine.
const uint32_t kRemoteFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x73757245,  // Coda
};

volatile sig_atomic_t eventsQueued = 0;

void NoteEventsQueued(int) { eventsQueued = 1; }

// true when SIGIO is ours to use: it has our handler, or none of anyone else's
// and now ours. It is unblocked too, as a starter may pass on a blocked one.
bool TakeSignal() {
    struct sigaction current;
    if (sigaction(SIGIO, nullptr, &current) != 0) return false;
    const bool ours = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == NoteEventsQueued;
    if (!ours) {
        if ((current.sa_flags & SA_SIGINFO) ||
            (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)) {
            return false;
        }
        struct sigaction handler = {};
        handler.sa_handler = NoteEventsQueued;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        if (sigaction(SIGIO, &handler, nullptr) != 0) return false;
    }
    sigset_t signal;
    sigemptyset(&signal);
    sigaddset(&signal, SIGIO);
    return sigprocmask(SIG_UNBLOCK, &signal, nullptr) == 0;
}

// Watches folder for notes. The same folder on both paths is watched once:
// a second request adds its notes to the first. false when it cannot be had.
bool WatchFolder(FileWatch* watch, const char* folder, int notes) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return false;
    }
    for (int i = 0; i < watch->folderCount; ++i) {
        const WatchedFolder& known = watch->folders[i];
        if (known.device == info.st_dev && known.inode == info.st_ino) {
            close(fd);
            return fcntl(known.descriptor, F_NOTIFY, notes) == 0;
        }
    }
    if (watch->folderCount == kMaxWatchedNames || fcntl(fd, F_NOTIFY, notes) != 0) {
        close(fd);
        return false;
    }
    watch->folders[watch->folderCount++] = WatchedFolder{fd, info.st_dev, info.st_ino};
    return true;
}

// Calls watchOne(folder, start, end) for the folder that holds each
// component [start, end) of path, in order: "." for the first component of a
// relative path, "/" for that of an absolute one, else the path before the
// component. path is cut in place for a moment to name each folder. false as
// soon as watchOne is.
template <typename WatchOne>
bool WatchEachFolder(char* path, WatchOne watchOne) {
    const size_t length = std::strlen(path);
    size_t start = 0;
    while (start < length) {
        if (path[start] == '/') {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < length && path[end] != '/') ++end;
        bool watched;
        if (start == 0) {
            watched = watchOne(".", start, end);
        } else if (start == 1) {
            watched = watchOne("/", start, end);
        } else {
            // The separator before the component ends the folder's path.
            path[start - 1] = '\0';
            watched = watchOne(path, start, end);
            path[start - 1] = '/';
        }
        if (!watched) return false;
        start = end;
    }
    return true;
}

// Watches the folder that holds each component of path for its entries, and
// the one that holds the last component for their writes too when content is
// true.
bool WatchFoldersOf(FileWatch* watch, char* path, bool content) {
    const size_t length = std::strlen(path);
    return WatchEachFolder(path, [&](const char* folder, size_t, size_t end) {
        return WatchFolder(watch, folder,
                           kEntryNotes | (content && end == length ? kContentNotes : 0));
    });
}

// The folders' notifications: those of the path first, then those of its
// real path (resolved after the first are in place, so that a link changed
// meanwhile is seen), whose last folder holds the file. A path that is its
// real path has its folders watched once, the last one for its entries'
// writes too. false when any cannot be had.
bool WatchFolders(FileWatch* watch, const char* path) {
    const size_t pathSize = std::strlen(path) + 1;
    char* copy = static_cast<char*>(std::malloc(pathSize));
    if (copy == nullptr) return false;
    std::memcpy(copy, path, pathSize);
    bool ok = WatchFoldersOf(watch, copy, false);
    std::free(copy);
    char* real = ok ? realpath(path, nullptr) : nullptr;
    if (real != nullptr && std::strcmp(real, path) == 0) {
        ok = watch->folderCount > 0 &&
             fcntl(watch->folders[watch->folderCount - 1].descriptor, F_NOTIFY,
                   kEntryNotes | kContentNotes) == 0;
    } else {
        ok = real != nullptr && WatchFoldersOf(watch, real, true);
    }
    std::free(real);
    return ok;
}

// Watches the directory that holds each component of path, for entries of
// the component's name. path is the watch's own copy. false when a watch
// cannot be had.
bool WatchEntries(FileWatch* watch, char* path) {
    return WatchEachFolder(path, [&](const char* folder, size_t start, size_t end) {
        const int descriptor = inotify_add_watch(watch->notify, folder, kDirectoryEvents);
        if (descriptor < 0 || watch->entryCount == kMaxWatchedNames) return false;
        watch->entries[watch->entryCount++] = WatchedName{descriptor, path + start, end - start};
        return true;
    });
}

// The file's notifications: the path's directories first, then those of its
// real path (resolved after the first are in place, so that a link changed
// meanwhile is seen), then the file. false when any cannot be had.
bool WatchFile(FileWatch* watch, const char* path) {
    const size_t pathSize = std::strlen(path) + 1;
    watch->names = static_cast<char*>(std::malloc(pathSize));
    if (watch->names == nullptr) return false;
    std::memcpy(watch->names, path, pathSize);
    if (!WatchEntries(watch, watch->names)) return false;
    char* real = realpath(path, nullptr);
    if (real == nullptr) return false;
    bool ok = true;
    if (std::strcmp(real, path) != 0) {
        const size_t realSize = std::strlen(real) + 1;
        char* names = static_cast<char*>(std::malloc(pathSize + realSize));
        ok = names != nullptr;
        if (ok) {
            // The names already watched point into the first copy.
            std::memcpy(names, watch->names, pathSize);
            for (int i = 0; i < watch->entryCount; ++i) {
                watch->entries[i].name = names + (watch->entries[i].name - watch->names);
            }
            std::free(watch->names);
            watch->names = names;
            std::memcpy(names + pathSize, real, realSize);
            ok = WatchEntries(watch, names + pathSize);
        }
    }
    std::free(real);
    watch->fileWatch = ok ? inotify_add_watch(watch->notify, path, kFileEvents) : -1;
    return watch->fileWatch >= 0;
}

bool IsAbout(const FileWatch& watch, const inotify_event& event) {
    // The file itself, a directory itself, a lost watch, a full queue.
    if (event.wd == watch.fileWatch || event.len == 0) return true;
    const size_t length = strnlen(event.name, event.len);
    for (int i = 0; i < watch.entryCount; ++i) {
        const WatchedName& entry = watch.entries[i];
        if (entry.descriptor == event.wd && entry.length == length &&
            std::memcmp(entry.name, event.name, length) == 0) {
            return true;
        }
    }
    return false;
}

void ReadEvents(FileWatch* watch) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t got = read(watch->notify, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return;
        if (got <= 0) {
            watch->changed = true;
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (IsAbout(*watch, *event)) watch->changed = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool TimesEqual(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// true when the file kept open is no longer as it was read: another link made
// to it (through which it may be written unseen), or any change of its own (a
// link's, a write's) that moves its change time.
bool KeptFileChanged(const FileWatch& watch) {
    struct stat now;
    if (fstat(watch.file, &now) != 0) return true;
    return now.st_nlink != watch.read.st_nlink || !TimesEqual(now.st_ctim, watch.read.st_ctim);
}

bool StatusDiffers(const FileWatch& watch, const char* path) {
    struct stat now;
    if (stat(path, &now) != 0) return true;
    const struct stat& read = watch.read;
    return now.st_dev != read.st_dev || now.st_ino != read.st_ino ||
           now.st_size != read.st_size || now.st_mode != read.st_mode ||
           !TimesEqual(now.st_mtim, read.st_mtim) || !TimesEqual(now.st_ctim, read.st_ctim);
}

// Keeps the file at path open for the questions, as a path: a descriptor of
// its own (not one that shares the read's lock on the file, which would keep
// Pondel's own writes waiting), and no read right needed. A file that is not
// the one read is a change.
void KeepFileOpen(FileWatch* watch, const char* path) {
    watch->file = open(path, O_PATH | O_CLOEXEC);
    struct stat kept;
    if (watch->file < 0 || fstat(watch->file, &kept) != 0 || kept.st_dev != watch->read.st_dev ||
        kept.st_ino != watch->read.st_ino) {
        watch->changed = true;
    }
}

// The file's own notifications for the file alone, beside the folders': from
// here on a question asks nothing of the system. false when they cannot be
// had, or the file at path is no longer the one read.
bool WatchKeptFile(FileWatch* watch, const char* path) {
    watch->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->notify >= 0 && fcntl(watch->notify, F_SETOWN, getpid()) == 0 &&
        fcntl(watch->notify, F_SETFL, O_NONBLOCK | O_ASYNC) == 0 &&
        inotify_add_watch(watch->notify, path, kFileEvents) >= 0 && !StatusDiffers(*watch, path)) {
        return true;
    }
    if (watch->notify >= 0) close(watch->notify);
    watch->notify = -1;
    return false;
}

// true when the kernel's notifications would miss changes made elsewhere on
// the file system of which status is the status (statfs), or status is not
// known (asked is false).
bool OnRemoteFileSystem(bool asked, const struct statfs& status) {
    if (!asked) return true;
    for (uint32_t remote : kRemoteFileSystems) {
        if (static_cast<uint32_t>(status.f_type) == remote) return true;
    }
    return false;
}

// Back to comparing the status.
void StopNotifications(FileWatch* watch) {
    for (int i = 0; i < watch->folderCount; ++i) close(watch->folders[i].descriptor);
    watch->folderCount = 0;
    if (watch->file >= 0) close(watch->file);
    watch->file = -1;
    if (watch->notify >= 0) close(watch->notify);
    watch->notify = -1;
    watch->fileWatch = -1;
    std::free(watch->names);
    watch->names = nullptr;
    watch->entryCount = 0;
    watch->kind = kWatchStatus;
}

// Starts the notifications: the folders' unless fileItself, else (or where
// those cannot be had) the file's.
void StartNotifications(FileWatch* watch, const char* path, bool fileItself) {
    if (!TakeSignal()) return;
    // Whatever was noted belongs to a watch that is closed; from here on,
    // every event of this one notes itself.
    eventsQueued = 0;
    if (!fileItself && WatchFolders(watch, path)) {
        watch->kind = kWatchFolders;
        return;
    }
    StopNotifications(watch);
    watch->notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->notify >= 0 && fcntl(watch->notify, F_SETOWN, getpid()) == 0 &&
        fcntl(watch->notify, F_SETFL, O_NONBLOCK | O_ASYNC) == 0 && WatchFile(watch, path)) {
        watch->kind = kWatchFile;
        return;
    }
    StopNotifications(watch);
}

// The notifications of a file that was read already: a change made before
// they started is seen by comparing the status once more. The folders' keep
// the file at path open (which the comparison holds against the one read).
void StartNotificationsAfterRead(FileWatch* watch, const char* path, bool fileItself) {
    StartNotifications(watch, path, fileItself);
    if (watch->kind == kWatchFolders) KeepFileOpen(watch, path);
    if (watch->kind != kWatchStatus && StatusDiffers(*watch, path)) watch->changed = true;
}

}  // namespace

void StartFileWatch(FileWatch* watch, const char* path, bool notifications) {
    *watch = FileWatch{};
    watch->kind = kWatchStatus;
    watch->file = -1;
    watch->notify = -1;
    watch->fileWatch = -1;
    if (notifications) StartNotifications(watch, path, false);
}

void NoteFileRead(FileWatch* watch, const char* path, int fd, const struct stat& info) {
    watch->read = info;
    if (watch->kind == kWatchStatus) return;
    struct statfs fileSystem;
    if (OnRemoteFileSystem(fstatfs(fd, &fileSystem) == 0, fileSystem)) {
        StopNotifications(watch);
    } else if (watch->kind == kWatchFolders && info.st_nlink > 1) {
        StopNotifications(watch);
        StartNotificationsAfterRead(watch, path, true);
    } else if (watch->kind == kWatchFolders) {
        KeepFileOpen(watch, path);
    }
}

void WatchWithNotifications(FileWatch* watch, const char* path) {
    struct statfs fileSystem;
    if (watch->kind == kWatchStatus &&
        !OnRemoteFileSystem(statfs(path, &fileSystem) == 0, fileSystem)) {
        StartNotificationsAfterRead(watch, path, watch->read.st_nlink > 1);
    }
}

bool FileMayHaveChanged(FileWatch* watch, const char* path) {
    switch (watch->kind) {
        case kWatchStatus:
            return StatusDiffers(*watch, path);
        case kWatchFolders:
            if (!watch->changed && !eventsQueued && watch->notify < 0 &&
                (KeptFileChanged(*watch) ||
                 (++watch->questions > kStatusQuestions && !WatchKeptFile(watch, path)))) {
                watch->changed = true;
            }
            if (eventsQueued) watch->changed = true;
            return watch->changed;
        case kWatchFile:
            if (!watch->changed && eventsQueued) {
                eventsQueued = 0;
                ReadEvents(watch);
            }
            return watch->changed;
    }
    return true;
}

void StopFileWatch(FileWatch* watch) { StopNotifications(watch); }
