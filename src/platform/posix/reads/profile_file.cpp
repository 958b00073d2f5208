// Reading a settings file whole: a regular file only (a FIFO is refused, not
// waited on), read to its end even if it grows meanwhile; and whether a file
// can be read so at all.
#include "platform/posix/reads/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/reads/profile_lock.h"

namespace {

// Reads the open regular file fd from its start to its end, even if it grows
// meanwhile; size is its size when the reading began. false when it cannot
// be read or memory runs out.
bool ReadOpenFile(int fd, size_t size, FileBytes* file) {
    *file = FileBytes{nullptr, 0};
    // Room for one byte more than the file had, so that a file that grows
    // while it is read is noticed and read to its end as well.
    size_t capacity = size + 1;
    char* bytes = static_cast<char*>(std::malloc(capacity));
    size_t got = 0;
    while (bytes != nullptr) {
        if (got == capacity) {
            char* grown = capacity < static_cast<size_t>(-1) / 2
                              ? static_cast<char*>(std::realloc(bytes, capacity * 2))
                              : nullptr;
            if (grown == nullptr) break;
            bytes = grown;
            capacity *= 2;
        }
        ssize_t count = pread(fd, bytes + got, capacity - got, static_cast<off_t>(got));
        if (count > 0) {
            got += static_cast<size_t>(count);
        } else if (count == 0) {
            *file = FileBytes{bytes, got};
            return true;
        } else if (errno != EINTR) {
            break;
        }
    }
    std::free(bytes);
    return false;
}

}  // namespace

LoadResult LoadFile(const char* path, FileBytes* file, struct stat* info, FileWatch* watch) {
    *file = FileBytes{nullptr, 0};
    // Not blocking: a FIFO is refused below rather than waited on.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kLoadMissing : kLoadFailed;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || info->st_size < 0 ||
        static_cast<unsigned long long>(info->st_size) >= static_cast<size_t>(-1) / 2) {
        close(fd);
        return kLoadFailed;
    }
    if (watch != nullptr) NoteFileRead(watch, path, fd, *info);
    // A write of Pondel's that holds the lock longer than the wait is no
    // write of Pondel's: the file is read all the same.
    LockProfile(fd, kLockShared);
    const bool read = ReadOpenFile(fd, static_cast<size_t>(info->st_size), file);
    close(fd);
    return read ? kLoaded : kLoadFailed;
}

// As LoadFile opens the file, without reading it.
ProfileAccess GetProfileAccess(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? kProfileReadable
               : errno == ENAMETOOLONG             ? kProfilePathTooLong
                                                   : kProfileUnreadable;
    }
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? kProfileReadable : kProfileUnreadable;
}
