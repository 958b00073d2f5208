// The profile functions of platform.h on the POSIX layer, on top of the INI
// engine of ini_file.h. Every read gives the file as it is at that moment: the
// last file read is kept, with an index of its keys, only while its watch
// (file_watch.h) tells that it has not changed, so an edit made between two
// reads is seen by the second. A write never changes the file in place: the
// new contents go to a temporary file in the same folder, which then takes the
// file's place in one rename, so that the file is always either wholly the old
// one or wholly the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/file_watch.h"
#include "platform/posix/ini_file.h"
#include "platform/posix/ini_index.h"
#include "platform/posix/kept_profile.h"

namespace {

// The integer read looks at the first 29 bytes of the value, as the Win32
// function does.
const size_t kIntegerTextSize = 30;

enum LoadResult {
    kLoadMissing = -1,  // no such file
    kLoadFailed = 0,    // there, but not a regular file, unreadable or too large
    kLoaded = 1,
};

struct FileBytes {
    char* bytes;
    size_t size;
};

// Reads the whole file. On kLoaded file->bytes is a malloc'd buffer (the file
// may be empty) and info tells the file's mode and owner. watch, when not
// null, is told which file was opened.
int LoadFile(const char* path, FileBytes* file, struct stat* info, FileWatch* watch) {
    *file = FileBytes{nullptr, 0};
    // Not blocking: a FIFO is refused below rather than waited on.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kLoadMissing : kLoadFailed;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || info->st_size < 0 ||
        static_cast<unsigned long long>(info->st_size) >= static_cast<size_t>(-1) / 2) {
        close(fd);
        return kLoadFailed;
    }
    if (watch != nullptr) NoteFileRead(watch, fd, *info);
    // Room for one byte more than the file had, so that a file that grows
    // while it is read is noticed and read to its end as well.
    size_t capacity = static_cast<size_t>(info->st_size) + 1;
    char* bytes = static_cast<char*>(std::malloc(capacity));
    size_t size = 0;
    while (bytes != nullptr) {
        if (size == capacity) {
            char* grown = capacity < static_cast<size_t>(-1) / 2
                              ? static_cast<char*>(std::realloc(bytes, capacity * 2))
                              : nullptr;
            if (grown == nullptr) break;
            bytes = grown;
            capacity *= 2;
        }
        ssize_t got = read(fd, bytes + size, capacity - size);
        if (got > 0) {
            size += static_cast<size_t>(got);
        } else if (got == 0) {
            close(fd);
            *file = FileBytes{bytes, size};
            return kLoaded;
        } else if (errno != EINTR) {
            break;
        }
    }
    std::free(bytes);
    close(fd);
    return kLoadFailed;
}

int WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 1;
}

// Creates a new temporary file beside target; its name goes to name (which
// the caller frees). -1 when none can be created. A new file gets the mode
// that the umask leaves of 0666, as any new file does.
int CreateTemporary(const char* target, char** name) {
    size_t room = std::strlen(target) + 48;
    *name = static_cast<char*>(std::malloc(room));
    if (*name == nullptr) return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(*name, room, "%s.%ld-%d.tmp", target, static_cast<long>(getpid()),
                      attempt);
        int fd = open(*name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Fills the temporary file, keeps the old file's mode and, where allowed, its
// owner, and makes the contents durable before the rename.
int FillTemporary(int fd, const char* bytes, size_t size, const struct stat* old) {
    if (!WriteAll(fd, bytes, size)) return 0;
    if (old != nullptr) {
        if (fchmod(fd, old->st_mode & 07777) != 0) return 0;
        // Only a privileged writer can give a file away; for anyone else the
        // new file is the writer's, as every file it creates.
        if (geteuid() == 0 && fchown(fd, old->st_uid, old->st_gid) != 0) return 0;
    }
    return fsync(fd) == 0;
}

// Puts bytes in place of the file at path. old: the file's status, null when
// there was no file. The rename goes to the file a symbolic link names, so the
// link stays a link.
int ReplaceFile(const char* path, const char* bytes, size_t size, const struct stat* old) {
    char* resolved = nullptr;
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) resolved = realpath(path, nullptr);
    const char* target = resolved != nullptr ? resolved : path;
    // A file that may not be written keeps its contents, as it would on
    // Windows; replacing it would bypass its protection.
    int ok = old == nullptr || access(target, W_OK) == 0;
    char* temporary = nullptr;
    int fd = ok ? CreateTemporary(target, &temporary) : -1;
    if (fd < 0) {
        ok = 0;
    } else {
        ok = FillTemporary(fd, bytes, size, old);
        ok = close(fd) == 0 && ok;
        ok = ok && rename(temporary, target) == 0;
        if (!ok) unlink(temporary);
    }
    std::free(temporary);
    std::free(resolved);
    return ok;
}

// Larger files are read anew at every read: their copy and index would cost
// more memory than the reads they save. The index takes up to 64 bytes a key
// line: about twice the size of a usual settings file, 32 times at worst (a
// file of two-byte lines), so a kept file costs at most about 8.5 MiB.
const size_t kMaxKeptFileSize = 256 * 1024;

// The file kept between reads.
struct KeptFile {
    char* path;  // null when nothing is kept
    FileBytes file;
    IniIndex index;
    FileWatch watch;
    int watching;        // 1 while watch is started
    int notified;        // 1 when the watch was asked for the kernel's notifications
    unsigned long reads; // of this path, while its status was compared
};

KeptFile kept = {};

// Drops the kept file: the next read reads the file anew.
void ForgetKeptProfile() {
    if (kept.watching) StopFileWatch(&kept.watch);
    ReleaseIniIndex(&kept.index);
    std::free(kept.file.bytes);
    std::free(kept.path);
    kept = KeptFile{};
}

enum ReadSource {
    kNoFile = 0,       // missing or unreadable: every read gives its default
    kFromKept = 1,     // kept holds the file as it is now
    kFromUnkept = 2,   // read for this read alone, into the caller's FileBytes
};

// Makes kept hold the file at path as it is now, unless it holds it already.
// A file too large to keep, or whose copy finds no memory, is handed to the
// caller in unkept instead.
//
// A file is first watched by comparing its status at every read (a stat call).
// Once a run has read it kReadsBeforeNotifications times, it is read anew with
// the kernel's notifications, which cost nothing per read but take the system
// milliseconds to tear down when the program ends: short runs do without.
int KeepFile(const char* path, FileBytes* unkept) {
    const int samePath = kept.path != nullptr && std::strcmp(kept.path, path) == 0;
    if (samePath && !FileMayHaveChanged(&kept.watch, path) &&
        (kept.notified || ++kept.reads < kReadsBeforeNotifications)) {
        return kFromKept;
    }
    const int notified = samePath && (kept.notified || kept.reads >= kReadsBeforeNotifications);
    const unsigned long reads = samePath ? kept.reads : 0;
    ForgetKeptProfile();
    kept.notified = notified;
    kept.reads = reads;
    const size_t pathSize = std::strlen(path) + 1;
    // The watch starts before the file is read, so that an edit made while it
    // is read is seen at the next read.
    StartFileWatch(&kept.watch, path, notified);
    kept.watching = 1;
    struct stat info;
    const int loaded = LoadFile(path, &kept.file, &info, &kept.watch);
    if (loaded == kLoaded && kept.file.size <= kMaxKeptFileSize) {
        kept.path = static_cast<char*>(std::malloc(pathSize));
        if (kept.path != nullptr && BuildIniIndex(kept.file.bytes, kept.file.size, &kept.index)) {
            std::memcpy(kept.path, path, pathSize);
            return kFromKept;
        }
    }
    *unkept = kept.file;
    kept.file = FileBytes{nullptr, 0};
    ForgetKeptProfile();
    return loaded == kLoaded ? kFromUnkept : kNoFile;
}

// Copies the value of key in section of the file at path into out, as the
// read returns it. 0 when the read gives its default: no file, no section, no
// key, or a key line without '='.
int ReadValue(const char* section, const char* key, char* out, size_t outSize,
              const char* path) {
    FileBytes unkept = {nullptr, 0};
    const int source = KeepFile(path, &unkept);
    int hasValue = 0;
    IniSpan value = {0, 0};
    const char* bytes = nullptr;
    if (source == kFromKept) {
        bytes = kept.file.bytes;
        if (!FindIndexedKey(&kept.index, bytes, section, key, &hasValue, &value)) hasValue = 0;
    } else if (source == kFromUnkept) {
        bytes = unkept.bytes;
        IniLookup lookup;
        FindIniKey(bytes, unkept.size, section, key, &lookup);
        hasValue = lookup.keyFound && lookup.keyLine.hasValue;
        value = lookup.keyLine.value;
    }
    if (hasValue) CopyProfileValue(bytes + value.start, value.end - value.start, out, outSize);
    std::free(unkept.bytes);
    return hasValue;
}

}  // namespace

void NoteCurrentDirectoryChanged() {
    if (kept.path != nullptr && kept.path[0] != '/') ForgetKeptProfile();
}

void ReadProfileText(const char* section, const char* key, const char* def, char* out,
                     size_t outSize, const char* path) {
    if (outSize == 0) return;
    if (!ReadValue(section, key, out, outSize, path)) {
        CopyProfileValue(def, ProfileDefaultLength(def), out, outSize);
    }
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    char text[kIntegerTextSize] = "";
    ReadValue(section, key, text, sizeof(text), path);
    // A missing key and an empty value both give the default.
    return text[0] != '\0' ? ParseProfileInt(text) : def;
}

int WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    FileBytes file;
    struct stat info;
    int loaded = LoadFile(path, &file, &info, nullptr);
    // A file that is there but cannot be read must not be replaced by one that
    // holds only the new key.
    if (loaded == kLoadFailed) return 0;
    char* bytes = nullptr;
    size_t size = 0;
    int ok = BuildIniWrite(file.bytes != nullptr ? file.bytes : "", file.size, section, key,
                           value, &bytes, &size) &&
             ReplaceFile(path, bytes, size, loaded == kLoaded ? &info : nullptr);
    std::free(bytes);
    std::free(file.bytes);
    // The file's watch would tell of the rename as well; the write does not
    // leave it to that.
    ForgetKeptProfile();
    return ok;
}
