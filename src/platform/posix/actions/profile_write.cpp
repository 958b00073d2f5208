// The profile write of platform.h on the POSIX layer. The path is followed
// to its file (profile_target.h), and the file gets the change in its own
// encoding (profile_change.h). An existing file is changed in place under
// its lock (profile_rewrite.h): its links, owner and mode stay, another
// Pondel run's write waits for this one and sees its key, and what other
// writers append to it is kept. A missing file is created whole from a
// private temporary file (profile_create.h). A file that may not be written
// or read keeps its contents: the write fails, as it does on Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/actions/held_signals.h"
#include "platform/posix/actions/profile_change.h"
#include "platform/posix/actions/profile_create.h"
#include "platform/posix/actions/profile_rewrite.h"
#include "platform/posix/actions/profile_target.h"
#include "platform/posix/reads/profile_kept_copy.h"
#include "platform/posix/reads/profile_file.h"
#include "platform/posix/reads/profile_lock.h"

namespace {

// Finding the file again after another writer put a new file in its place
// or created it meanwhile; such a race does not go on for long.
const int kAttempts = 8;

enum WriteStep {
    kWritten = 0,
    kNotWritten = 1,
    kTryAgain = 2,  // the file changed between finding and locking it
};

// The read, change and write of the open file fd, under its lock.
WriteStep WriteLocked(int fd, const ProfileTarget& target, const char* section, const char* key,
                      const char* value) {
    if (LockProfile(fd, kLockExclusive) == kLockBusy) return kNotWritten;
    // While the lock was awaited, the name may have gone to another file.
    struct stat opened;
    struct stat named;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return kNotWritten;
    if (fstatat(target.folder, target.name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        return kTryAgain;
    }
    // Signals wait from the first byte written to the last, so that the
    // file is never left half written.
    sigset_t saved;
    HoldSignals(&saved);
    FileBytes old;
    bool written = false;
    if (ReadForRewrite(fd, &old)) {
        FileBytes updated = {nullptr, 0};
        size_t unchanged;
        if (BuildChangedFile(old, section, key, value, &updated, &unchanged)) {
            written = RewriteInPlace(fd, old, updated.bytes, updated.size, unchanged);
        } else {
            AbandonRewrite(fd, old);
        }
        std::free(updated.bytes);
        std::free(old.bytes);
    }
    ReleaseSignals(&saved);
    return written ? kWritten : kNotWritten;
}

WriteStep WriteExisting(const ProfileTarget& target, const char* section, const char* key,
                        const char* value) {
    if (!S_ISREG(target.status.st_mode)) return kNotWritten;
    // Reading and writing: a file that may not be read is not replaced by one
    // that holds only the new key, one that may not be written keeps its
    // contents. Not blocking, in case it is no regular file by now.
    const int fd = openat(target.folder, target.name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP || errno == ENOENT ? kTryAgain : kNotWritten;
    const WriteStep step = WriteLocked(fd, target, section, key, value);
    close(fd);
    return step;
}

WriteStep WriteMissing(const ProfileTarget& target, const char* section, const char* key,
                       const char* value) {
    FileBytes created;
    size_t unchanged;
    if (!BuildChangedFile(FileBytes{nullptr, 0}, section, key, value, &created, &unchanged)) {
        return kNotWritten;
    }
    const CreateResult result =
        CreateProfileFile(target.folder, target.name, created.bytes, created.size);
    std::free(created.bytes);
    if (result == kCreateRaced) return kTryAgain;
    return result == kCreated ? kWritten : kNotWritten;
}

}  // namespace

bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    WriteStep step = kTryAgain;
    for (int attempt = 0; attempt < kAttempts && step == kTryAgain; ++attempt) {
        ProfileTarget target;
        const TargetResult found = FindProfileTarget(path, &target);
        if (found == kTargetRefused) {
            step = kNotWritten;
            break;
        }
        step = found == kTargetFound ? WriteExisting(target, section, key, value)
                                     : WriteMissing(target, section, key, value);
        ReleaseProfileTarget(&target);
    }
    // The file's watch would tell of the change as well; the write does not
    // leave it to that.
    ForgetKeptCopy();
    return step == kWritten;
}
