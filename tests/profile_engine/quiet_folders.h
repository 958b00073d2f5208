// Whether an entry of a folder on a path appeared or went while a measurement
// ran. The profile service's folders' notifications take such a change for a
// change of the file and read it again, so a test that counts what reads ask
// of the system makes its measurement again until nothing else happened in
// those folders: tests that run at once make entries in /tmp.
#ifndef PONDEL_TESTS_PROFILE_ENGINE_QUIET_FOLDERS_H
#define PONDEL_TESTS_PROFILE_ENGINE_QUIET_FOLDERS_H

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

class QuietFolders {
public:
    // Watches every folder on the real path of path, up to the root.
    explicit QuietFolders(const std::string& path) : notify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        char* real = realpath(path.c_str(), nullptr);
        std::string folder = real != nullptr ? real : path;
        std::free(real);
        for (size_t slash = folder.rfind('/'); slash != std::string::npos && notify_ >= 0;
             slash = folder.rfind('/')) {
            folder.resize(slash == 0 ? 1 : slash);
            inotify_add_watch(notify_, folder.c_str(),
                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
            if (slash == 0) break;
        }
    }
    ~QuietFolders() {
        if (notify_ >= 0) close(notify_);
    }
    QuietFolders(const QuietFolders&) = delete;
    QuietFolders& operator=(const QuietFolders&) = delete;

    // true when no entry of those folders changed since the watch began.
    bool Quiet() const {
        alignas(inotify_event) char buffer[4096];
        return notify_ >= 0 && read(notify_, buffer, sizeof(buffer)) < 0;
    }

private:
    int notify_;
};

// Measurements made until one ran while the folders of path were quiet, at
// most attempts of them; measure() makes one and returns it.
template <typename Measure>
auto MeasureWhileQuiet(const std::string& path, Measure measure, int attempts = 50) {
    for (int attempt = 1;; ++attempt) {
        QuietFolders quiet(path);
        auto measured = measure();
        if (quiet.Quiet() || attempt == attempts) return measured;
    }
}

#endif
