// The write in place. A file that grows gets its new length first, by one
// appending write: that fails before any old byte is touched where there is
// no room (a full disk, a quota, a size limit), and it lands after whatever
// was appended since the file was read, which tells how much that was. Then
// the bytes from the first change on are written over the old ones, and the
// appended bytes after them. A file that shrinks gets its new bytes first;
// what others appended meanwhile moves down after them before the file is
// cut to its new length. A single write to a local file is whole to other
// writers, so the only append that can be lost is one made in the moment
// between the last look at the length and the cut.
#include "platform/posix/actions/profile_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/actions/held_signals.h"

namespace {

bool WriteAllAt(int fd, const char* bytes, size_t size, size_t at) {
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, static_cast<off_t>(at));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
        at += static_cast<size_t>(written);
    }
    return true;
}

// The size bytes at `at`, malloc'd (null for none); false when they cannot be read.
bool ReadAllAt(int fd, size_t size, size_t at, char** bytes) {
    *bytes = nullptr;
    if (size == 0) return true;
    *bytes = static_cast<char*>(std::malloc(size));
    size_t got = 0;
    while (*bytes != nullptr && got < size) {
        const ssize_t count = pread(fd, *bytes + got, size - got, static_cast<off_t>(at + got));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<size_t>(count);
    }
    if (got == size) return true;
    std::free(*bytes);
    *bytes = nullptr;
    return false;
}

bool CutAt(int fd, size_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool FileSize(int fd, size_t* size) {
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size < 0) return false;
    *size = static_cast<size_t>(info.st_size);
    return true;
}

// Appends the bytes at the file's end, wherever that is now, in one write;
// *landed receives where they begin. false when they could not all be
// written: what was written of them is taken away again.
bool AppendAtEnd(int fd, const char* bytes, size_t size, size_t* landed) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_APPEND) != 0) return false;
    ssize_t written;
    do {
        written = write(fd, bytes, size);
    } while (written < 0 && errno == EINTR);
    const off_t end = lseek(fd, 0, SEEK_CUR);
    // While O_APPEND is set, Linux appends the positioned writes too.
    const bool restored = fcntl(fd, F_SETFL, flags) == 0;
    if (written <= 0 || end < written) return false;
    *landed = static_cast<size_t>(end - written);
    if (static_cast<size_t>(written) == size && restored) return true;
    CutAt(fd, *landed);
    return false;
}

bool Grow(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged) {
    size_t landed;
    if (!AppendAtEnd(fd, bytes + old.size, size - old.size, &landed)) return false;
    char* others = nullptr;
    // Shorter than when it was read: another writer rewrote the file, and
    // the new bytes cannot be placed. They are taken away again.
    if (landed < old.size || !ReadAllAt(fd, landed - old.size, old.size, &others)) {
        CutAt(fd, landed);
        return false;
    }
    const size_t appended = landed - old.size;
    // Without appends by others the bytes past the old end are in place already.
    const size_t through = appended == 0 ? old.size : size;
    bool ok = WriteAllAt(fd, bytes + unchanged, through - unchanged, unchanged) &&
              WriteAllAt(fd, others, appended, size);
    if (!ok) {
        WriteAllAt(fd, old.bytes + unchanged, old.size - unchanged, unchanged);
        WriteAllAt(fd, others, appended, old.size);
        CutAt(fd, landed);
    }
    std::free(others);
    return ok;
}

bool Shrink(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged) {
    if (!WriteAllAt(fd, bytes + unchanged, size - unchanged, unchanged)) {
        WriteAllAt(fd, old.bytes + unchanged, size - unchanged, unchanged);
        return false;
    }
    if (size == old.size) return true;
    size_t othersStart = old.size;  // where the bytes appended by others begin
    size_t othersEnd = size;        // where they go
    for (;;) {
        size_t now;
        if (!FileSize(fd, &now) || now < othersStart) return false;
        if (now == othersStart) break;
        char* others;
        if (!ReadAllAt(fd, now - othersStart, othersStart, &others)) return false;
        const bool moved = WriteAllAt(fd, others, now - othersStart, othersEnd);
        std::free(others);
        if (!moved) return false;
        othersEnd += now - othersStart;
        othersStart = now;
    }
    return CutAt(fd, othersEnd);
}

}  // namespace

bool RewriteInPlace(int fd, const FileBytes& old, const char* bytes, size_t size,
                    size_t unchanged) {
    sigset_t saved;
    HoldSignals(&saved);
    bool ok = size > old.size ? Grow(fd, old, bytes, size, unchanged)
                              : Shrink(fd, old, bytes, size, unchanged);
    // Made durable also when the old bytes were put back.
    ok = fsync(fd) == 0 && ok;
    ReleaseSignals(&saved);
    return ok;
}
