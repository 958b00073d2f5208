// Opening the settings file on POSIX: without O_NONBLOCK, opening a FIFO
// waits until someone opens it for writing. Pondel's profile reads open it
// the same way and refuse what is no regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "check/check_system.h"

std::FILE* OpenForReading(const char* path, OpenedKind* kind, unsigned long long* size) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    *kind = S_ISREG(info.st_mode) ? kOpenedFile : S_ISDIR(info.st_mode) ? kOpenedFolder
                                                                         : kOpenedOther;
    *size = info.st_size > 0 ? static_cast<unsigned long long>(info.st_size) : 0;
    // A regular file is read as usual once open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}
