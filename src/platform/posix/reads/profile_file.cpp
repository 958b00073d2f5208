// Reading a settings file whole: a regular file only (a FIFO is refused, not
// waited on), read to its end even if it grows meanwhile.
#include "platform/posix/reads/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
