// The write in place. Its read begins with a byte appended to the file: a
// write to a local file is whole to other writers, so when the byte lands,
// every append begun before it is complete, and the bytes before it are the
// file as it is, not one whose last line is still being written.
//
// A file that grows gets the rest of its new length next, by one more
// appending write: that fails before any old byte is touched where there is
// no room (a full disk, a quota, a size limit), and what others appended
// between the byte and it is found between them. Then the bytes from the
// first change on are written over the old ones, and the others' bytes after
// them. A file that does not grow gets its new bytes first; what others
// appended moves down after them before the file is cut to its new length.
// The only append that can be lost is one made in the moment between the
// last look at the length and that cut.
#include "platform/posix/actions/profile_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// Takes the bytes [start, end) out of the file: what follows them moves down
// to start, also what others append meanwhile, and the file is cut after it.
bool CloseGap(int fd, size_t start, size_t end) {
    size_t from = end;
    size_t to = start;
    for (;;) {
        size_t now;
        if (!FileSize(fd, &now) || now < from) return false;
        if (now == from) break;
        char* others;
        if (!ReadAllAt(fd, now - from, from, &others)) return false;
        const bool moved = WriteAllAt(fd, others, now - from, to);
        std::free(others);
        if (!moved) return false;
        to += now - from;
        from = now;
    }
    return CutAt(fd, to);
}

// old.size is where the rewrite's own byte is; the new bytes take it as
// their first beyond the old ones.
bool Grow(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged) {
    const size_t own = old.size;
    const size_t rest = size - own - 1;
    size_t landed = own + 1;
    if (rest > 0 && !AppendAtEnd(fd, bytes + own + 1, rest, &landed)) {
        CloseGap(fd, own, own + 1);
        return false;
    }
    // Shorter than it was: another writer rewrote the file meanwhile, and the
    // new bytes cannot be placed. They are taken away again.
    if (landed < own + 1) {
        CutAt(fd, landed);
        return false;
    }
    char* others;
    if (!ReadAllAt(fd, landed - own - 1, own + 1, &others)) {
        CloseGap(fd, landed, landed + rest);
        CloseGap(fd, own, own + 1);
        return false;
    }
    const size_t appended = landed - own - 1;
    // Without appends by others the rest is in place already.
    const size_t through = appended == 0 ? own + 1 : size;
    const bool ok = WriteAllAt(fd, bytes + unchanged, through - unchanged, unchanged) &&
                    WriteAllAt(fd, others, appended, size);
    if (!ok) WriteAllAt(fd, old.bytes + unchanged, own - unchanged, unchanged);
    std::free(others);
    return ok;
}

bool Shrink(int fd, const FileBytes& old, const char* bytes, size_t size, size_t unchanged) {
    if (!WriteAllAt(fd, bytes + unchanged, size - unchanged, unchanged)) {
        WriteAllAt(fd, old.bytes + unchanged, size - unchanged, unchanged);
        CloseGap(fd, old.size, old.size + 1);
        return false;
    }
    // The old bytes past the new end, and the rewrite's own byte.
    return CloseGap(fd, size, old.size + 1);
}

}  // namespace

bool ReadForRewrite(int fd, FileBytes* old) {
    size_t landed;
    if (!AppendAtEnd(fd, " ", 1, &landed)) return false;
    char* bytes;
    if (!ReadAllAt(fd, landed, 0, &bytes)) {
        CloseGap(fd, landed, landed + 1);
        return false;
    }
    *old = FileBytes{bytes, landed};
    return true;
}

bool RewriteInPlace(int fd, const FileBytes& old, const char* bytes, size_t size,
                    size_t unchanged) {
    bool ok = size > old.size ? Grow(fd, old, bytes, size, unchanged)
                              : Shrink(fd, old, bytes, size, unchanged);
    // Made durable also when the old bytes were put back.
    ok = fsync(fd) == 0 && ok;
    return ok;
}

void AbandonRewrite(int fd, const FileBytes& old) {
    RewriteInPlace(fd, old, old.bytes, old.size, old.size);
}
