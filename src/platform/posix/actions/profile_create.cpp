// A new settings file by way of a temporary one. The temporary file is made
// with O_EXCL (never a file or link that was there) and mode 0600, so that
// nobody else can open it while it is filled; it gets the new file's mode
// once it is whole and durable. Its link to the file's name fails if that
// name exists, so a file that another writer created meanwhile is never
// replaced; where the file system has no hard links, a rename that does not
// replace takes its place.
#include "platform/posix/actions/profile_create.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/actions/held_signals.h"

namespace {

const int kNameAttempts = 100;

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Creates a temporary file beside name, named after it, or after the program
// where the file's name leaves no room for more; its name goes to *temporary
// (which the caller frees). -1 when none can be created.
int CreateTemporary(int folder, const char* name, char** temporary) {
    const size_t room = std::strlen(name) + 48;
    *temporary = static_cast<char*>(std::malloc(room));
    if (*temporary == nullptr) return -1;
    const char* base = name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::snprintf(*temporary, room, "%s.%ld-%d.tmp", base, static_cast<long>(getpid()),
                      attempt);
        const int fd =
            openat(folder, *temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno == ENAMETOOLONG && base == name) {
            base = "pondel";
        } else if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the temporary file the name, never replacing a file of that name.
// *renamed tells that the temporary name is gone with it.
CreateResult LinkInPlace(int folder, const char* temporary, const char* name, bool* renamed) {
    *renamed = false;
    if (linkat(folder, temporary, folder, name, 0) == 0) return kCreated;
    if (errno == EEXIST) return kCreateRaced;
    if (errno != EPERM && errno != EOPNOTSUPP) return kCreateFailed;
    *renamed = renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) == 0;
    if (*renamed) return kCreated;
    return errno == EEXIST ? kCreateRaced : kCreateFailed;
}

// The folder's new entry made durable too, where the folder may be opened.
void SyncFolder(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

CreateResult CreateProfileFile(int folder, const char* name, const char* bytes, size_t size) {
    sigset_t saved;
    HoldSignals(&saved);
    char* temporary = nullptr;
    const int fd = CreateTemporary(folder, name, &temporary);
    CreateResult result = kCreateFailed;
    if (fd >= 0) {
        bool whole = WriteAll(fd, bytes, size) && fchmod(fd, NewFileMode()) == 0 && fsync(fd) == 0;
        whole = close(fd) == 0 && whole;
        bool renamed = false;
        if (whole) result = LinkInPlace(folder, temporary, name, &renamed);
        // After a link the temporary name is a second name of the new file.
        if (!renamed) unlinkat(folder, temporary, 0);
        if (result == kCreated) SyncFolder(folder);
    }
    std::free(temporary);
    ReleaseSignals(&saved);
    return result;
}
