// The walk to a settings write's file (profile_target.h tells what it
// follows). It keeps the path still to walk as one text; a link's text takes
// the place of the link's name in it, and an absolute one starts the walk
// again at the root. Each folder is held open, so that what the walk checked
// is what the write uses.
#include "platform/posix/actions/profile_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// As many links as the kernel's own walk follows.
const int kMaxLinks = 40;

bool LinkMayBeFollowed(int folder, const struct stat& link) {
    struct stat info;
    if (fstat(folder, &info) != 0) return false;
    const bool stickyForAll = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !stickyForAll || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

// The link's text (malloc'd); null when it cannot be read. sizeHint is the
// length its status gave, which some file systems give as 0.
char* ReadLinkText(int folder, const char* name, size_t sizeHint) {
    size_t room = sizeHint < 64 ? 64 : sizeHint + 1;
    for (;;) {
        char* text = static_cast<char*>(std::malloc(room));
        if (text == nullptr) return nullptr;
        const ssize_t got = readlinkat(folder, name, text, room);
        if (got >= 0 && static_cast<size_t>(got) < room) {
            text[got] = '\0';
            return text;
        }
        std::free(text);
        if (got < 0 || room > SIZE_MAX / 2) return nullptr;
        room *= 2;
    }
}

// The link's text followed by the rest of the path after the link's name
// (malloc'd), or null.
char* JoinLinkAndRest(const char* link, const char* rest) {
    const size_t linkLength = std::strlen(link);
    const size_t restLength = std::strlen(rest);
    char* joined = static_cast<char*>(std::malloc(linkLength + restLength + 1));
    if (joined == nullptr) return nullptr;
    std::memcpy(joined, link, linkLength);
    std::memcpy(joined + linkLength, rest, restLength + 1);
    return joined;
}

// The folder where a path begins: the root for an absolute one, else the
// current directory.
int OpenStart(bool absolute) { return open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC); }

struct Walk {
    char* path;  // what is still to walk (malloc'd)
    int folder;  // where it starts
    int links;
};

enum StepResult { kStepOn = 0, kStepFound = 1, kStepMissing = 2, kStepRefused = 3 };

// Puts a link's text in place of its name: the walk goes on from the link's
// folder, or from the root for an absolute text.
StepResult FollowLink(Walk* walk, const char* name, const struct stat& link, const char* rest) {
    if (!LinkMayBeFollowed(walk->folder, link) || ++walk->links > kMaxLinks) return kStepRefused;
    char* text = ReadLinkText(walk->folder, name, static_cast<size_t>(link.st_size));
    char* joined = text != nullptr && text[0] != '\0' ? JoinLinkAndRest(text, rest) : nullptr;
    std::free(text);
    if (joined == nullptr) return kStepRefused;
    if (joined[0] == '/') {
        const int root = OpenStart(true);
        if (root < 0) {
            std::free(joined);
            return kStepRefused;
        }
        close(walk->folder);
        walk->folder = root;
    }
    std::free(walk->path);
    walk->path = joined;
    return kStepOn;
}

// Takes the first component of walk->path. The name is cut out in place; on
// kStepFound and kStepMissing it is the target's name, at *name.
StepResult Step(Walk* walk, char** name, struct stat* status) {
    char* start = walk->path;
    while (*start == '/') ++start;
    char* end = start;
    while (*end != '\0' && *end != '/') ++end;
    const char* afterSlashes = end;
    while (*afterSlashes == '/') ++afterSlashes;
    const bool last = *afterSlashes == '\0';
    // Nothing to name, or a name that ends in '/': no file.
    if (start == end || (last && *end == '/')) return kStepRefused;
    const char separator = *end;
    *end = '\0';
    if (fstatat(walk->folder, start, status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!last || errno != ENOENT) return kStepRefused;
        *name = start;
        return kStepMissing;
    }
    if (S_ISLNK(status->st_mode)) {
        // The rest keeps its separator, so that it still names what follows.
        *end = separator;
        char* rest = end;
        char* link = strndup(start, static_cast<size_t>(end - start));
        if (link == nullptr) return kStepRefused;
        const StepResult result = FollowLink(walk, link, *status, rest);
        std::free(link);
        return result;
    }
    if (last) {
        *name = start;
        return kStepFound;
    }
    const int next = openat(walk->folder, start, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return kStepRefused;
    close(walk->folder);
    walk->folder = next;
    // The rest of the path, moved to the front of the text.
    std::memmove(walk->path, end + 1, std::strlen(end + 1) + 1);
    return kStepOn;
}

}  // namespace

TargetResult FindProfileTarget(const char* path, ProfileTarget* target) {
    Walk walk = {strdup(path), OpenStart(path[0] == '/'), 0};
    StepResult result = walk.path != nullptr && walk.folder >= 0 ? kStepOn : kStepRefused;
    char* name = nullptr;
    while (result == kStepOn) result = Step(&walk, &name, &target->status);
    if (result == kStepRefused) {
        if (walk.folder >= 0) close(walk.folder);
        std::free(walk.path);
        return kTargetRefused;
    }
    // The name is the last component of the walk's text: it becomes the target's own.
    std::memmove(walk.path, name, std::strlen(name) + 1);
    target->folder = walk.folder;
    target->name = walk.path;
    return result == kStepFound ? kTargetFound : kTargetMissing;
}

void ReleaseProfileTarget(ProfileTarget* target) {
    close(target->folder);
    std::free(target->name);
    target->name = nullptr;
    target->folder = -1;
}
