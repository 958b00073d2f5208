// The profile write on real files, where what was there must stay: the walk
// along links (through folders, in chains, in loops, to folders, planted in
// a sticky folder), a writer that holds the file open keeping its file, the
// lock that a write holds and that reads wait for, the temporary file of a
// new file (private while it is filled, never left behind by a signal), and
// lines that a writer without a lock appends while values change length.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <linux/userfaultfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

const char kFile[] = "[S]\r\nk=v\r\n";
// A user that is not the tests' own.
const uid_t kOtherUser = 65533;

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

class ProfileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pondel-write-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { nftw(folder_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::set<std::string> Entries(const std::string& name = ".") const {
        std::set<std::string> names;
        DIR* dir = opendir(Path(name).c_str());
        while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") {
                names.insert(entry->d_name);
            }
        }
        if (dir != nullptr) closedir(dir);
        return names;
    }
    bool IsLink(const std::string& name) const {
        struct stat info;
        return lstat(Path(name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    bool Write(const std::string& name, const char* key = "k", const char* value = "v") const {
        return WriteProfileText("S", key, value, Path(name).c_str());
    }

    std::string folder_;
};

struct WalkCase {
    const char* name;
    void (*prepare)(const std::string& folder);
    const char* written;  // the path the write is given
    const char* file;     // the file it must create, null when it must fail
};

void Folder(const std::string& folder, const char* name) {
    mkdir((folder + "/" + name).c_str(), 0700);
}

void Link(const std::string& folder, const char* text, const char* name) {
    symlink(text, (folder + "/" + name).c_str());
}

const WalkCase kWalks[] = {
    {"a link to a folder on the path",
     [](const std::string& f) {
         Folder(f, "real");
         Link(f, "real", "via");
     },
     "via/pondel.ini", "real/pondel.ini"},
    {"a chain of links, the last dangling",
     [](const std::string& f) {
         Folder(f, "real");
         Link(f, "b.ini", "a.ini");
         Link(f, "real/c.ini", "b.ini");
     },
     "a.ini", "real/c.ini"},
    {"'..' after a link goes up from where it leads",
     [](const std::string& f) {
         Folder(f, "real");
         Folder(f, "real/sub");
         Link(f, "real/sub", "via");
     },
     "via/../pondel.ini", "real/pondel.ini"},
    {"links in a loop",
     [](const std::string& f) {
         Link(f, "b.ini", "a.ini");
         Link(f, "a.ini", "b.ini");
     },
     "a.ini", nullptr},
    {"a link to a folder",
     [](const std::string& f) {
         Folder(f, "real");
         Link(f, "real", "a.ini");
     },
     "a.ini", nullptr},
    {"a name that ends in '/'", [](const std::string&) {}, "pondel.ini/", nullptr},
    {"a folder that is not there", [](const std::string&) {}, "none/pondel.ini", nullptr},
};

TEST_F(ProfileWrite, LinksAreFollowedToWhatTheyName) {
    for (const WalkCase& walk : kWalks) {
        SCOPED_TRACE(walk.name);
        TearDown();
        SetUp();
        walk.prepare(folder_);
        const std::set<std::string> before = Entries();
        EXPECT_EQ(walk.file != nullptr, Write(walk.written));
        if (walk.file != nullptr) {
            EXPECT_EQ(kFile, Get(walk.file));
        } else {
            EXPECT_EQ(before, Entries());
        }
    }
}

TEST_F(ProfileWrite, ANewFileMayHaveTheLongestNameThereIs) {
    const std::string name = std::string(pathconf(folder_.c_str(), _PC_NAME_MAX) - 4, 'n') + ".ini";
    EXPECT_TRUE(Write(name));
    EXPECT_EQ(kFile, Get(name));
    EXPECT_EQ(std::set<std::string>{name}, Entries());
}

TEST_F(ProfileWrite, AFolderLinkPlantedInAStickyFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "a link of another user is made by root";
    mkdir(Path("sticky").c_str(), 0777);
    chmod(Path("sticky").c_str(), 01777);
    mkdir(Path("theirs").c_str(), 0777);
    ASSERT_EQ(0, symlink(Path("theirs").c_str(), Path("sticky/planted").c_str()));
    ASSERT_EQ(0, lchown(Path("sticky/planted").c_str(), kOtherUser, kOtherUser));
    EXPECT_FALSE(Write("sticky/planted/pondel.ini"));
    EXPECT_EQ(std::set<std::string>(), Entries("theirs"));
    // The follower's own link there is followed.
    ASSERT_EQ(0, symlink(Path("theirs").c_str(), Path("sticky/own").c_str()));
    EXPECT_TRUE(Write("sticky/own/pondel.ini"));
    EXPECT_EQ(kFile, Get("theirs/pondel.ini"));
}

TEST_F(ProfileWrite, AWriterThatHoldsTheFileOpenKeepsWritingIntoIt) {
    Put("pondel.ini", "[S]\r\nk=a longer value\r\n");
    struct stat before;
    ASSERT_EQ(0, stat(Path("pondel.ini").c_str(), &before));
    const int held = open(Path("pondel.ini").c_str(), O_WRONLY | O_APPEND);
    ASSERT_LE(0, held);
    EXPECT_TRUE(Write("pondel.ini", "k", "short"));
    EXPECT_TRUE(Write("pondel.ini", "added", "1"));
    ASSERT_EQ(8, write(held, "held=1\r\n", 8));
    close(held);
    EXPECT_EQ("[S]\r\nk=short\r\nadded=1\r\nheld=1\r\n", Get("pondel.ini"));
    struct stat after;
    ASSERT_EQ(0, stat(Path("pondel.ini").c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ProfileWrite, AWriteWaitsForTheLockOfAnother) {
    Put("pondel.ini", kFile);
    const int holder = open(Path("pondel.ini").c_str(), O_RDONLY);
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        flock(holder, LOCK_UN);
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Write("pondel.ini", "second", "2"));
    EXPECT_LE(0.25, SecondsSince(start));
    release.join();
    EXPECT_EQ("[S]\r\nk=v\r\nsecond=2\r\n", Get("pondel.ini"));

    // A holder that never lets go: the write gives up, the file stays.
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Write("pondel.ini", "third", "3"));
    EXPECT_LE(1.5, SecondsSince(start));
    EXPECT_EQ("[S]\r\nk=v\r\nsecond=2\r\n", Get("pondel.ini"));
    close(holder);
}

TEST_F(ProfileWrite, AReadWaitsForAWriteHalfDone) {
    Put("pondel.ini", "[Pondel]\r\nFormVisible=3\r\n");
    EXPECT_EQ(3, ReadProfileInt("Pondel", "FormVisible", -1, Path("pondel.ini").c_str()));
    std::atomic<bool> halfDone(false);
    std::thread writer([this, &halfDone] {
        const int fd = open(Path("pondel.ini").c_str(), O_RDWR);
        flock(fd, LOCK_EX);
        ASSERT_EQ(0, ftruncate(fd, 0));
        ASSERT_EQ(10, pwrite(fd, "[Pondel]\r\n", 10, 0));
        halfDone = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(15, pwrite(fd, "FormVisible=7\r\n", 15, 10));
        close(fd);
    });
    while (!halfDone) std::this_thread::yield();
    EXPECT_EQ(7, ReadProfileInt("Pondel", "FormVisible", -1, Path("pondel.ini").c_str()));
    writer.join();
}

TEST_F(ProfileWrite, ANewFileIsPrivateUntilItIsWhole) {
    // Without a umask a file made with the usual mode could be read by anyone.
    const mode_t mask = umask(0);
    const std::string value(64 << 20, 'v');
    const size_t whole = std::string("[S]\r\nk=\r\n").size() + value.size();
    std::atomic<bool> done(false);
    std::vector<std::pair<mode_t, off_t>> seen;  // the temporary file while it is filled
    std::thread watch([&] {
        while (!done) {
            for (const std::string& name : Entries()) {
                struct stat info;
                if (name != "pondel.ini" && lstat(Path(name).c_str(), &info) == 0 &&
                    static_cast<size_t>(info.st_size) < whole) {
                    seen.emplace_back(info.st_mode & 07777, info.st_size);
                }
            }
        }
    });
    EXPECT_TRUE(Write("pondel.ini", "k", value.c_str()));
    done = true;
    watch.join();
    umask(mask);
    ASSERT_FALSE(seen.empty()) << "the temporary file was never seen";
    for (const auto& status : seen) {
        EXPECT_EQ(0600u, status.first) << "at size " << status.second;
    }
    struct stat info;
    ASSERT_EQ(0, stat(Path("pondel.ini").c_str(), &info));
    EXPECT_EQ(0666u, info.st_mode & 07777);
    EXPECT_EQ(std::set<std::string>{"pondel.ini"}, Entries());
}

TEST_F(ProfileWrite, ASignalNeverLeavesATemporaryFileBehind) {
    const std::string value(8 << 20, 'v');
    const std::string whole = "[S]\r\nk=" + value + "\r\n";
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        const pid_t child = fork();
        ASSERT_LE(0, child);
        if (child == 0) {
            for (;;) {
                unlink(Path("pondel.ini").c_str());
                Write("pondel.ini", "k", value.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * run));
        kill(child, signals[run % 3]);
        int status;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status));
        const std::set<std::string> entries = Entries();
        EXPECT_TRUE(entries.empty() || entries == std::set<std::string>{"pondel.ini"})
            << *entries.rbegin();
        if (!entries.empty()) {
            EXPECT_EQ(whole.size(), Get("pondel.ini").size());
        }
    }
}

// A signal in the middle of writes that move megabytes (a key at the start
// of a large file, its value made longer and shorter in turn) ends the writer
// between two writes, never inside one: the file is always one or the other.
// On a file system in memory (/dev/shm), where making the bytes durable costs
// nothing, a write spends most of its time moving them.
TEST_F(ProfileWrite, ASignalNeverTearsTheFile) {
    char pattern[] = "/dev/shm/pondel-write-XXXXXX";
    const std::string tmpfsFolder = mkdtemp(pattern) != nullptr ? pattern : "";
    const std::string folder = tmpfsFolder.empty() ? folder_ : tmpfsFolder;
    const std::string path = folder + "/pondel.ini";
    std::string padding;
    for (int i = 0; padding.size() < (16 << 20); ++i) padding += "p" + std::to_string(i) + "=x\r\n";
    const std::string shorter = "[S]\r\nk=v\r\n" + padding;
    const std::string longer = "[S]\r\nk=a longer value\r\n" + padding;
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int run = 0; run < 15; ++run) {
        SCOPED_TRACE(run);
        std::ofstream(path, std::ios::binary) << shorter;
        const pid_t child = fork();
        ASSERT_LE(0, child);
        if (child == 0) {
            for (;;) {
                WriteProfileText("S", "k", "a longer value", path.c_str());
                WriteProfileText("S", "k", "v", path.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * run));
        kill(child, signals[run % 3]);
        int status;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(bytes.str() == shorter || bytes.str() == longer)
            << bytes.str().size() << " bytes: " << bytes.str().substr(0, 40);
    }
    std::remove(path.c_str());
    if (!tmpfsFolder.empty()) rmdir(tmpfsFolder.c_str());
}

// Lines appended by a writer that takes no lock, each its own record, while
// the write changes a value: the records kept are whole and in order.
class AppendedLines {
public:
    explicit AppendedLines(const std::string& path) : path_(path), thread_([this] { Append(); }) {}
    // Stops the appends; the number made.
    int Stop() {
        done_ = true;
        thread_.join();
        return count_;
    }

private:
    void Append() {
        while (!done_) {
            const int fd = open(path_.c_str(), O_WRONLY | O_APPEND);
            char line[32];
            const int length = std::snprintf(line, sizeof(line), "r%07d\r\n", count_);
            EXPECT_EQ(length, write(fd, line, static_cast<size_t>(length)));
            close(fd);
            ++count_;
        }
    }
    std::string path_;
    std::atomic<bool> done_{false};
    int count_ = 0;
    std::thread thread_;
};

// The file's lines that are no records, and the number of records (each
// expected to be the next of the appended ones, the lost ones passed over).
std::vector<std::string> SplitRecords(const std::string& bytes, int* records, int* lost) {
    std::istringstream lines(bytes);
    std::string line;
    std::vector<std::string> others;
    int next = 0;
    *records = 0;
    *lost = 0;
    while (std::getline(lines, line)) {
        int number;
        if (std::sscanf(line.c_str(), "r%7d", &number) == 1 && line[0] == 'r') {
            EXPECT_EQ("r" + std::to_string(10000000 + number).substr(1) + "\r", line)
                << "a record torn";
            EXPECT_LE(next, number) << "out of order or twice: " << line;
            *lost += number - next;
            next = number + 1;
            ++*records;
        } else {
            others.push_back(line);
        }
    }
    return others;
}

TEST_F(ProfileWrite, LinesAppendedMeanwhileAreKept) {
    // Every write makes the file longer: no appended line is lost.
    Put("pondel.ini", "[S]\r\nk=\r\n[T]\r\n");
    AppendedLines growing(Path("pondel.ini"));
    std::string value;
    for (int i = 0; i < 200; ++i) {
        value += 'v';
        EXPECT_TRUE(Write("pondel.ini", "k", value.c_str()));
    }
    const int appended = growing.Stop();
    int records;
    int lost;
    EXPECT_EQ((std::vector<std::string>{"[S]\r", "k=" + value + "\r", "[T]\r"}),
              SplitRecords(Get("pondel.ini"), &records, &lost));
    EXPECT_EQ(appended, records);
    EXPECT_EQ(0, lost);
}

// A line that another writer is appending at the moment of the write, held
// in the middle for real: the appender writes it from memory whose second
// page is not there yet (userfaultfd), so the kernel has put the part from
// the first page into the file, across a page of the file, and waits for the
// rest. A key added to the last section goes after that line: the write must
// wait for the line, not take its first part for the last line.
TEST_F(ProfileWrite, AKeyAddedAfterALineBeingAppendedKeepsItWhole) {
    const long page = sysconf(_SC_PAGESIZE);
    const int fault = static_cast<int>(syscall(SYS_userfaultfd, O_CLOEXEC));
    uffdio_api api = {UFFD_API, 0, {}};
    if (fault < 0 || ioctl(fault, UFFDIO_API, &api) != 0) {
        GTEST_SKIP() << "userfaultfd is not available to hold a write in the middle";
    }
    char* memory = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, memory);
    uffdio_register held = {
        {reinterpret_cast<uintptr_t>(memory + page), static_cast<uint64_t>(page)},
        UFFDIO_REGISTER_MODE_MISSING,
        0};
    ASSERT_EQ(0, ioctl(fault, UFFDIO_REGISTER, &held));
    // The line: its first 100 bytes end the first page, the rest begins the second.
    const std::string line = "appended " + std::string(189, 'x') + "\r\n";
    const std::string head = "[S]\r\npad=";
    Put("pondel.ini", head + std::string(page - 100 - head.size() - 2, 'p') + "\r\n");
    line.copy(memory + page - 100, 100);
    std::vector<char> second(page, 0);
    line.copy(second.data(), line.size() - 100, 100);

    std::thread appender([&] {
        const int fd = open(Path("pondel.ini").c_str(), O_WRONLY | O_APPEND);
        EXPECT_EQ(static_cast<ssize_t>(line.size()), write(fd, memory + page - 100, line.size()));
        close(fd);
    });
    struct stat info;
    while (stat(Path("pondel.ini").c_str(), &info) == 0 && info.st_size != page) {
        std::this_thread::yield();
    }
    std::atomic<bool> written(false);
    std::thread writer([&] { written = Write("pondel.ini", "added", "1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uffdio_copy rest = {reinterpret_cast<uintptr_t>(memory + page),
                        reinterpret_cast<uintptr_t>(second.data()), static_cast<uint64_t>(page), 0,
                        0};
    ASSERT_EQ(0, ioctl(fault, UFFDIO_COPY, &rest));
    appender.join();
    writer.join();
    EXPECT_TRUE(written);
    const std::string bytes = Get("pondel.ini");
    EXPECT_NE(std::string::npos, bytes.find("\r\n" + line)) << bytes.substr(page - 120);
    EXPECT_NE(std::string::npos, bytes.find("\r\nadded=1\r\n")) << bytes.substr(page - 120);
    EXPECT_EQ(static_cast<size_t>(page) + line.size() - 100 + 9, bytes.size());
    munmap(memory, 2 * page);
    close(fault);
}

TEST_F(ProfileWrite, LinesAppendedMeanwhileStayWholeWhenTheFileShrinks) {
    // A shorter value ends with the file cut to its new length: a line
    // appended in the moment between the last look at the length and the
    // cut is lost; those appended before it move down. How many are lost
    // depends on the machine's timing and is told, not tested; every line
    // kept is whole and in order.
    Put("pondel.ini", "[S]\r\nk=v\r\n[T]\r\n");
    AppendedLines alternating(Path("pondel.ini"));
    const int writes = 200;
    for (int i = 0; i < writes; ++i) {
        EXPECT_TRUE(Write("pondel.ini", "k", i % 2 == 0 ? "a longer value" : "v"));
    }
    const int appended = alternating.Stop();
    int records;
    int lost;
    EXPECT_EQ((std::vector<std::string>{"[S]\r", "k=v\r", "[T]\r"}),
              SplitRecords(Get("pondel.ini"), &records, &lost));
    std::printf("%d of %d appended lines lost in %d shrinking writes\n", appended - records,
                appended, writes / 2);
    EXPECT_LE(lost, appended - records);
}

}  // namespace
