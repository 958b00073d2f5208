// Taking a settings file's lock with a bounded wait: flock without blocking,
// tried again after growing pauses, so that a holder that never lets go
// costs a run a few seconds at most, never its end.
#include "platform/posix/reads/profile_lock.h"

#include <sys/file.h>
#include <time.h>

#include <cerrno>

namespace {

// Pondel's own writes hold the lock for milliseconds; a holder that keeps it
// longer is no Pondel run.
const long kWaitNanoseconds = 2000L * 1000 * 1000;
const long kFirstPause = 1000L * 1000;
const long kLongestPause = 50L * 1000 * 1000;

}  // namespace

ProfileLockResult LockProfile(int fd, ProfileLockKind kind) {
    const int operation = (kind == kLockExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    long waited = 0;
    long pause = kFirstPause;
    for (;;) {
        if (flock(fd, operation) == 0) return kLockHeld;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return kLockNotTaken;
        if (waited >= kWaitNanoseconds) return kLockBusy;
        struct timespec sleep = {0, pause};
        nanosleep(&sleep, nullptr);
        waited += pause;
        pause = pause * 2 < kLongestPause ? pause * 2 : kLongestPause;
    }
}
