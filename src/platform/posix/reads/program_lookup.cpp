// The lookup of a bare program name on POSIX: PATH as posix_spawnp reads it
// (program_lookup.h), without its empty and relative entries, which name the
// current directory or places inside it. A file that may not be run is passed
// over, and the search goes on, as exec does.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/program_lookup.h"
#include "text/bounded_text.h"

namespace {

// posix_spawnp's search path when PATH is not set.
const char kDefaultSearchPath[] = "/bin:/usr/bin";

enum Candidate { kRunnable, kMissing, kNotRunnable };

Candidate Check(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        return kMissing;
    }
    return S_ISREG(info.st_mode) && access(path, X_OK) == 0 ? kRunnable : kNotRunnable;
}

}  // namespace

bool IsBareProgramName(const char* name) { return std::strchr(name, '/') == nullptr; }

BareLookup LookUpBareProgram(const char* name, char* path, size_t size) {
    if (size == 0) {
        return kBareNotFound;
    }
    path[0] = '\0';
    if (name[0] == '\0') {
        return kBareNotFound;
    }
    const char* variable = std::getenv("PATH");
    const char* entry = variable != nullptr ? variable : kDefaultSearchPath;
    bool sawNotRunnable = false;
    for (;;) {
        const char* end = std::strchr(entry, ':');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        if (length > 0 && entry[0] == '/') {
            path[0] = '\0';
            bool fits = AppendBytes(path, size, entry, length) &&
                        (entry[length - 1] == '/' || AppendText(path, size, "/")) &&
                        AppendText(path, size, name);
            Candidate found = fits ? Check(path) : kMissing;
            if (found == kRunnable) {
                return kBareFound;
            }
            sawNotRunnable = sawNotRunnable || found == kNotRunnable;
        }
        if (end == nullptr) {
            break;
        }
        entry = end + 1;
    }
    path[0] = '\0';
    return sawNotRunnable ? kBareNotRunnable : kBareNotFound;
}
