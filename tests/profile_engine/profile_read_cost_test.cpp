// What a read of an unchanged settings file asks of the system: the status of
// the file is compared at a run's first reads only, then the kernel's
// notifications watch it, and a read asks nothing at all. The test counts the
// stat calls about the file (this program's stat stands in front of the C
// library's), a count that no machine's speed changes.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/reads/profile_kept_copy.h"
#include "quiet_folders.h"

namespace {

const char* gCounted = nullptr;  // the path whose stat calls are counted
int gStats = 0;

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

}  // namespace

extern "C" int stat(const char* path, struct stat* info) noexcept {
    using Stat = int (*)(const char*, struct stat*);
    static Stat next = reinterpret_cast<Stat>(dlsym(RTLD_NEXT, "stat"));
    if (gCounted != nullptr && std::strcmp(path, gCounted) == 0) ++gStats;
    return next(path, info);
}

namespace {

TEST(ReadCost, AnUnchangedFileIsNotAskedAboutAtEveryRead) {
    char pattern[] = "/tmp/pondel-cost-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/pondel.ini";
    std::ofstream(path, std::ios::binary) << "[Pattern1]\r\nMaskStr1=*.txt\r\n";
    gCounted = path.c_str();
    char out[64];
    const int stats = MeasureWhileQuiet(path, [&] {
        ForgetKeptCopy();
        gStats = 0;
        for (int i = 0; i < 10000; ++i) {
            ReadProfileText("Pattern1", "MaskStr1", "", out, sizeof(out), path.c_str());
            ProfileChangeCount(path.c_str());
        }
        return gStats;
    });
    EXPECT_STREQ("*.txt", out);
    EXPECT_LE(stats, static_cast<int>(kReadsBeforeNotifications) + 2);
    std::ofstream(path, std::ios::binary) << "[Pattern1]\r\nMaskStr1=*.log\r\n";
    ReadProfileText("Pattern1", "MaskStr1", "", out, sizeof(out), path.c_str());
    EXPECT_STREQ("*.log", out);
    gCounted = nullptr;
    ForgetKeptCopy();
    nftw(pattern, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace
