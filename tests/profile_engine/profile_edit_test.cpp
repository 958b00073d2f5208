// The profile reads keep the file they read only while it is unchanged: an
// edit made between two reads is seen by the second, however it is made (in
// place with the same size in the same clock tick, by rename, by deletion and
// re-creation, through another link, by pointing a link elsewhere, by saving
// the file a link leads to, by putting another folder in the path or in the
// path the link leads to), both while
// the file's status is compared at every read (the first reads of a run, and
// where SIGIO is someone else's) and once the kernel's notifications watch it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/reads/file_watch.h"
#include "platform/posix/reads/profile_kept_copy.h"

namespace {

const char kSectionAndKey[] = "[Pondel]\r\nFormVisible=";

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

class EditedFile {
public:
    EditedFile() {
        char pattern[] = "/tmp/pondel-edit-XXXXXX";
        folder_ = mkdtemp(pattern) != nullptr ? pattern : "";
        mkdir(Path("settings").c_str(), 0700);
        path_ = Path("settings/pondel.ini");
    }
    ~EditedFile() { nftw(folder_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    const std::string& path() const { return path_; }

    static void Put(const std::string& path, const std::string& value) {
        std::ofstream(path, std::ios::binary) << kSectionAndKey << value << "\r\n";
    }
    std::string Read() const {
        char out[64];
        ReadProfileText("Pondel", "FormVisible", "<default>", out, sizeof(out), path_.c_str());
        return out;
    }

private:
    std::string folder_;
    std::string path_;
};

struct EditCase {
    const char* name;
    void (*prepare)(const EditedFile& file);  // null: a plain file at path()
    void (*edit)(const EditedFile& file, const std::string& value);
};

// The settings path becomes a link to the file, moved to a folder of its own.
void LinkToAnotherFolder(const EditedFile& file) {
    ASSERT_EQ(0, mkdir(file.Path("real").c_str(), 0700));
    ASSERT_EQ(0, rename(file.path().c_str(), file.Path("real/first.ini").c_str()));
    ASSERT_EQ(0, symlink("../real/first.ini", file.path().c_str()));
}

const EditCase kEdits[] = {
    {"in place", nullptr,
     [](const EditedFile& file, const std::string& value) {
         const std::string bytes = kSectionAndKey + value + "\r\n";
         int fd = open(file.path().c_str(), O_WRONLY);
         ASSERT_EQ(static_cast<ssize_t>(bytes.size()), pwrite(fd, bytes.data(), bytes.size(), 0));
         close(fd);
     }},
    {"truncated and written", nullptr,
     [](const EditedFile& file, const std::string& value) { EditedFile::Put(file.path(), value); }},
    {"saved by rename", nullptr,
     [](const EditedFile& file, const std::string& value) {
         EditedFile::Put(file.Path("settings/pondel.ini~"), value);
         ASSERT_EQ(0, rename(file.Path("settings/pondel.ini~").c_str(), file.path().c_str()));
     }},
    {"deleted and created again", nullptr,
     [](const EditedFile& file, const std::string& value) {
         ASSERT_EQ(0, unlink(file.path().c_str()));
         EditedFile::Put(file.path(), value);
     }},
    {"written through another link",
     [](const EditedFile& file) {
         ASSERT_EQ(0, link(file.path().c_str(), file.Path("alias.ini").c_str()));
     },
     [](const EditedFile& file, const std::string& value) {
         EditedFile::Put(file.Path("alias.ini"), value);
     }},
    {"linked from another folder during the run, then written through that link",
     [](const EditedFile& file) { ASSERT_EQ(0, mkdir(file.Path("other").c_str(), 0700)); },
     [](const EditedFile& file, const std::string& value) {
         ASSERT_EQ(0, link(file.path().c_str(), file.Path("other/alias.ini").c_str()));
         const std::string bytes = kSectionAndKey + value + "\r\n";
         int fd = open(file.Path("other/alias.ini").c_str(), O_WRONLY);
         ASSERT_EQ(static_cast<ssize_t>(bytes.size()), pwrite(fd, bytes.data(), bytes.size(), 0));
         close(fd);
     }},
    {"link pointed elsewhere",
     [](const EditedFile& file) {
         ASSERT_EQ(0, rename(file.path().c_str(), file.Path("first.ini").c_str()));
         ASSERT_EQ(0, symlink("../first.ini", file.path().c_str()));
     },
     [](const EditedFile& file, const std::string& value) {
         EditedFile::Put(file.Path("second.ini"), value);
         ASSERT_EQ(0, symlink("../second.ini", file.Path("settings/new-link").c_str()));
         ASSERT_EQ(0, rename(file.Path("settings/new-link").c_str(), file.path().c_str()));
     }},
    {"folder behind the link replaced", LinkToAnotherFolder,
     [](const EditedFile& file, const std::string& value) {
         ASSERT_EQ(0, rename(file.Path("real").c_str(), file.Path("real.old").c_str()));
         ASSERT_EQ(0, mkdir(file.Path("real").c_str(), 0700));
         EditedFile::Put(file.Path("real/first.ini"), value);
     }},
    {"file behind the link saved by rename", LinkToAnotherFolder,
     [](const EditedFile& file, const std::string& value) {
         EditedFile::Put(file.Path("real/first.ini~"), value);
         ASSERT_EQ(0, rename(file.Path("real/first.ini~").c_str(),
                             file.Path("real/first.ini").c_str()));
     }},
    {"folder replaced", nullptr,
     [](const EditedFile& file, const std::string& value) {
         ASSERT_EQ(0, rename(file.Path("settings").c_str(), file.Path("old").c_str()));
         ASSERT_EQ(0, mkdir(file.Path("settings").c_str(), 0700));
         EditedFile::Put(file.path(), value);
     }},
    {"written by the profile service", nullptr,
     [](const EditedFile& file, const std::string& value) {
         ASSERT_EQ(1,
                   WriteProfileText("Pondel", "FormVisible", value.c_str(), file.path().c_str()));
     }},
};

// The descriptors the process holds for the kernel's notifications: inotify
// ones, and folders, which the folders' notifications hold open (no other
// part of the test keeps one open but the listing of /proc/self/fd).
struct Descriptors {
    int inotify = 0;
    int folders = 0;
};

Descriptors NotificationDescriptors() {
    Descriptors count;
    DIR* listing = opendir("/proc/self/fd");
    while (dirent* entry = listing != nullptr ? readdir(listing) : nullptr) {
        char target[4096] = "";
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        struct stat info;
        if (readlink(link.c_str(), target, sizeof(target) - 1) <= 0) continue;
        if (std::string(target) == "anon_inode:inotify") {
            ++count.inotify;
        } else if (std::string(target).compare(0, 6, "/proc/") != 0 &&
                   stat(link.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            ++count.folders;
        }
    }
    if (listing != nullptr) closedir(listing);
    return count;
}

// 1 when the process holds descriptors of the kernel's notifications.
int Notified() {
    const Descriptors count = NotificationDescriptors();
    return count.inotify + count.folders > 0 ? 1 : 0;
}

// 1 when a write that keeps the size, right after a query of the times, gets
// times of its own (Linux 6.13 and later), as the status comparison needs to
// see such an edit within one tick of the clock.
int ChangesGetTimesOfTheirOwn() {
    EditedFile file;
    EditedFile::Put(file.path(), "1");
    struct stat before;
    struct stat after;
    stat(file.path().c_str(), &before);
    EditedFile::Put(file.path(), "2");
    stat(file.path().c_str(), &after);
    return before.st_mtim.tv_nsec != after.st_mtim.tv_nsec ||
           before.st_mtim.tv_sec != after.st_mtim.tv_sec;
}

enum Watch { kStatusCompared, kNotified, kNotifiedLong };

// Every edit between two reads; after reads that had the file kept, and for
// kNotified after as many as it takes for the notifications to watch it
// (when notifications says they can be had), for kNotifiedLong after as many
// as the file kept open answers too.
void ExpectEveryEditSeen(const std::string& edited, int watch, int notifications) {
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        EditedFile file;
        EditedFile::Put(file.path(), "1");
        if (edit.prepare != nullptr) edit.prepare(file);
        EXPECT_EQ("1", file.Read());
        if (watch != kStatusCompared) {
            for (unsigned long i = 0; i < kReadsBeforeNotifications; ++i) file.Read();
        }
        if (watch == kNotifiedLong) {
            for (unsigned long i = 0; i <= kStatusQuestions; ++i) file.Read();
        }
        EXPECT_EQ("1", file.Read());
        EXPECT_EQ(watch != kStatusCompared ? notifications : 0, Notified());
        edit.edit(file, edited);
        EXPECT_EQ(edited, file.Read());
        EXPECT_EQ(edited, file.Read());
    }
}

void ExpectDeletionAndCreationSeen() {
    EditedFile file;
    EditedFile::Put(file.path(), "1");
    EXPECT_EQ("1", file.Read());
    ASSERT_EQ(0, unlink(file.path().c_str()));
    EXPECT_EQ("<default>", file.Read());
    EditedFile::Put(file.path(), "22");
    EXPECT_EQ("22", file.Read());
}

TEST(EditDuringARun, EveryEditIsSeenByTheNextRead) {
    // The same size within the same tick of the clock: where changes get no
    // times of their own, only the notifications see it.
    // A short run pays for no notifications.
    ExpectEveryEditSeen(ChangesGetTimesOfTheirOwn() ? "2" : "22", kStatusCompared, 1);
    ExpectEveryEditSeen("2", kNotified, 1);
    ExpectEveryEditSeen("2", kNotifiedLong, 1);
    ExpectDeletionAndCreationSeen();
}

// A program that has a SIGIO handler of its own keeps it; the reads compare
// the file's status instead, which sees every edit that changes the file's
// identity, size or times.
TEST(EditDuringARun, WithoutTheSignalTheStatusIsCompared) {
    struct sigaction foreign = {};
    foreign.sa_handler = [](int) {};
    sigemptyset(&foreign.sa_mask);
    struct sigaction saved;
    ASSERT_EQ(0, sigaction(SIGIO, &foreign, &saved));
    ExpectEveryEditSeen("22", kNotified, 0);
    ExpectDeletionAndCreationSeen();
    struct sigaction after;
    sigaction(SIGIO, &saved, &after);
    EXPECT_EQ(after.sa_handler, foreign.sa_handler) << "the program's handler was replaced";
}

// The folders' notifications watch a file of one link, and cost nothing to
// end; the file's own, whose end costs the program milliseconds, watch one
// that a write through another link may change.
TEST(EditDuringARun, OnlyAFileOfSeveralLinksHasTheFilesOwnNotifications) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two links" : "one link");
        EditedFile file;
        EditedFile::Put(file.path(), "1");
        if (linked) {
            ASSERT_EQ(0, link(file.path().c_str(), file.Path("alias.ini").c_str()));
        }
        for (unsigned long i = 0; i <= kReadsBeforeNotifications; ++i) EXPECT_EQ("1", file.Read());
        const Descriptors count = NotificationDescriptors();
        EXPECT_EQ(linked ? 1 : 0, count.inotify);
        EXPECT_EQ(linked ? 0 : 1, count.folders > 0 ? 1 : 0);
        EditedFile::Put(linked ? file.Path("alias.ini") : file.path(), "2");
        EXPECT_EQ("2", file.Read());
    }
}

// A relative path names another file once the current directory changes.
TEST(EditDuringARun, ARelativePathFollowsTheCurrentDirectory) {
    EditedFile file;
    mkdir(file.Path("other").c_str(), 0700);
    EditedFile::Put(file.path(), "1");
    EditedFile::Put(file.Path("other/pondel.ini"), "2");
    char* saved = getcwd(nullptr, 0);
    ASSERT_EQ(1, ChangeCurrentDirectory(file.Path("settings").c_str()));
    char out[64];
    ReadProfileText("Pondel", "FormVisible", "", out, sizeof(out), "pondel.ini");
    EXPECT_STREQ("1", out);
    ASSERT_EQ(1, ChangeCurrentDirectory("../other"));
    ReadProfileText("Pondel", "FormVisible", "", out, sizeof(out), "pondel.ini");
    EXPECT_STREQ("2", out);
    ASSERT_EQ(0, chdir(saved));
    free(saved);
}

}  // namespace
