// The profile write of platform.h on the POSIX layer. The file is never
// changed in place: the new contents go to a temporary file in the same
// folder, which then takes the file's place in one rename, so that the file is
// always either wholly the old one or wholly the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "profile/ini_file.h"
#include "platform/posix/reads/kept_profile.h"
#include "platform/posix/reads/profile_file.h"

namespace {

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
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
bool FillTemporary(int fd, const char* bytes, size_t size, const struct stat* old) {
    if (!WriteAll(fd, bytes, size)) return false;
    if (old != nullptr) {
        if (fchmod(fd, old->st_mode & 07777) != 0) return false;
        // Only a privileged writer can give a file away; for anyone else the
        // new file is the writer's, as every file it creates.
        if (geteuid() == 0 && fchown(fd, old->st_uid, old->st_gid) != 0) return false;
    }
    return fsync(fd) == 0;
}

// Puts bytes in place of the file at path. old: the file's status, null when
// there was no file. The rename goes to the file a symbolic link names, so the
// link stays a link.
bool ReplaceFile(const char* path, const char* bytes, size_t size, const struct stat* old) {
    char* resolved = nullptr;
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) resolved = realpath(path, nullptr);
    const char* target = resolved != nullptr ? resolved : path;
    // A file that may not be written keeps its contents, as it would on
    // Windows; replacing it would bypass its protection.
    bool ok = old == nullptr || access(target, W_OK) == 0;
    char* temporary = nullptr;
    int fd = ok ? CreateTemporary(target, &temporary) : -1;
    if (fd < 0) {
        ok = false;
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

}  // namespace

bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    FileBytes file;
    struct stat info;
    LoadResult loaded = LoadFile(path, &file, &info, nullptr);
    // A file that is there but cannot be read must not be replaced by one that
    // holds only the new key.
    if (loaded == kLoadFailed) return false;
    char* bytes = nullptr;
    size_t size = 0;
    bool ok = BuildIniWrite(file.bytes != nullptr ? file.bytes : "", file.size, section, key, value,
                            &bytes, &size) &&
              ReplaceFile(path, bytes, size, loaded == kLoaded ? &info : nullptr);
    std::free(bytes);
    std::free(file.bytes);
    // The file's watch would tell of the rename as well; the write does not
    // leave it to that.
    ForgetKeptProfile();
    return ok;
}
