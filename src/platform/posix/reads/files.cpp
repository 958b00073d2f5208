// File attributes and directory entries on POSIX, and what a path names for
// a start.
//
// POSIX stores a name exactly as it was typed and has no short names, so the
// entry a path names is its last component as given, with no short name, and
// needs no look at the file system. The
// paths for which Windows' file search finds nothing find nothing here either:
// a path that ends in a separator ("dir/", and "/" itself). A path that ends
// in "." or ".." finds nothing too, where Windows gives the name of the
// directory it leads to: put in place of the "." that name would make another
// path, while the path as typed already names the directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "text/file_name_start.h"

PathKind GetPathKind(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        return kPathMissing;
    }
    return S_ISDIR(info.st_mode) ? kPathDirectory : kPathFile;
}

bool FindEntryNames(const char* path, char* longName, char* shortName) {
    longName[0] = '\0';
    shortName[0] = '\0';
    size_t length = std::strlen(path);
    if (length == 0 || path[length - 1] == '/') {
        return false;
    }
    // The file system's last component begins after the last '/'. The callers
    // put the name back at FileNameStart, which also takes '\' for a separator
    // and walks double-byte characters whole: where the two disagree (a name
    // holding a '\', say) the name is not reported, so the path stays as typed.
    const char* lastSlash = std::strrchr(path, '/');
    const char* name = lastSlash != nullptr ? lastSlash + 1 : path;
    if (name != path + FileNameStart(path)) {
        return false;
    }
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        return false;
    }
    // The stored name is the one typed, found or not, so the file system is
    // not asked: the caller has asked GetPathKind whether the path is there.
    size_t nameLength = std::strlen(name);
    if (nameLength >= kEntryNameSize) {
        return false;
    }
    std::memcpy(longName, name, nameLength + 1);
    return true;
}

char PathSeparator() { return '/'; }

namespace {

// folder, a '/' unless folder is the root, and name, in memory of its own.
char* JoinedPath(const char* folder, const char* name, size_t nameLength) {
    const size_t folderLength = std::strlen(folder);
    const bool root = folderLength == 1 && folder[0] == '/';
    char* joined = static_cast<char*>(std::malloc(folderLength + nameLength + 2));
    if (joined != nullptr) {
        std::memcpy(joined, folder, folderLength);
        size_t at = folderLength;
        if (!root) joined[at++] = '/';
        std::memcpy(joined + at, name, nameLength);
        joined[at + nameLength] = '\0';
    }
    return joined;
}

}  // namespace

// The current directory and the path after a '/': the kernel reads ".." in
// the path from the folder it is in, so the joined path names what the
// relative one names (the current directory, as getcwd tells it, has no
// links on its way).
char* FullPathName(const char* path) {
    if (path[0] == '/') {
        return strdup(path);
    }
    char* directory = getcwd(nullptr, 0);
    if (directory == nullptr) {
        return nullptr;
    }
    char* full = JoinedPath(directory, path, std::strlen(path));
    std::free(directory);
    return full;
}

// POSIX names have no short forms, and no length limit of the Windows kind.
char* ShortPathName(const char*) { return nullptr; }

bool FitsSystemPathLimit(const char*) { return true; }

bool EntryExists(const char* path) {
    struct stat entry;
    return lstat(path, &entry) == 0;
}

PathOwner GetPathOwner(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0 && lstat(path, &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? kOwnerMissing : kOwnerOther;
    }
    if (info.st_uid == geteuid()) {
        return kOwnerUser;
    }
    return info.st_uid == 0 ? kOwnerRoot : kOwnerOther;
}

char* RealPath(const char* path) {
    char* current = strdup(path);
    // As many links as the kernel follows on one path.
    for (int links = 0; current != nullptr && links < 40; ++links) {
        if (char* real = realpath(current, nullptr)) {
            std::free(current);
            return real;
        }
        // Something on the path not there, or a file where a folder is
        // named: nothing to follow there.
        if (errno != ENOENT && errno != ENOTDIR) break;
        char* slash = std::strrchr(current, '/');
        const char* name = slash != nullptr ? slash + 1 : current;
        struct stat entry;
        char target[PATH_MAX];
        ssize_t length = 0;
        if (lstat(current, &entry) == 0 && S_ISLNK(entry.st_mode)) {
            // A dangling link: where it points, read from its own folder.
            length = readlink(current, target, sizeof(target) - 1);
            if (length <= 0) break;
            target[length] = '\0';
        }
        // The folder, cut in place: the root, "." or the path before the name.
        const char* folder = slash == nullptr ? "." : slash == current ? "/" : current;
        if (slash != nullptr && slash != current) *slash = '\0';
        char* next = nullptr;
        if (length > 0) {
            next = target[0] == '/' ? strdup(target) : JoinedPath(folder, target, std::strlen(target));
        } else {
            char* realFolder = realpath(folder, nullptr);
            if (realFolder == nullptr) {
                const bool missing = errno == ENOENT || errno == ENOTDIR;
                std::free(current);
                return missing ? strdup(path) : nullptr;
            }
            char* real = JoinedPath(realFolder, name, std::strlen(name));
            std::free(realFolder);
            std::free(current);
            return real;
        }
        std::free(current);
        current = next;
    }
    std::free(current);
    return nullptr;
}

// A program is a regular file with the execute right for this process, as
// exec asks; anything else that is there (a directory too) exec refuses.
ProgramFileKind GetProgramFileKind(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        return kNoProgramFile;
    }
    return S_ISREG(info.st_mode) && access(path, X_OK) == 0 ? kProgramFile : kFileNotRunnable;
}

char* DriveCurrentDirectory(char) { return nullptr; }

namespace {

// true when the open files first and second (of one size) hold the same bytes.
bool SameBytes(int first, int second) {
    char a[65536];
    char b[sizeof(a)];
    for (;;) {
        const ssize_t read = ::read(first, a, sizeof(a));
        if (read < 0) {
            return false;
        }
        size_t got = 0;
        while (got < static_cast<size_t>(read)) {
            const ssize_t more = ::read(second, b + got, static_cast<size_t>(read) - got);
            if (more <= 0) {
                return false;
            }
            got += static_cast<size_t>(more);
        }
        if (read == 0) {
            return ::read(second, b, 1) == 0;
        }
        if (std::memcmp(a, b, static_cast<size_t>(read)) != 0) {
            return false;
        }
    }
}

}  // namespace

// One file through any links (device and inode), or two regular files of the
// same size and bytes: a copy runs as the same program.
bool SameProgramFile(const char* path, const char* otherPath) {
    struct stat one;
    struct stat other;
    if (stat(path, &one) != 0 || stat(otherPath, &other) != 0) {
        return false;
    }
    if (one.st_dev == other.st_dev && one.st_ino == other.st_ino) {
        return true;
    }
    if (!S_ISREG(one.st_mode) || !S_ISREG(other.st_mode) || one.st_size != other.st_size) {
        return false;
    }
    // Not blocking: a FIFO put in a file's place meanwhile is not waited on.
    const int first = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const int second =
        first >= 0 ? open(otherPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
    const bool same = second >= 0 && SameBytes(first, second);
    if (second >= 0) {
        close(second);
    }
    if (first >= 0) {
        close(first);
    }
    return same;
}
