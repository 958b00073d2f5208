// The profile functions of platform.h on real files in a temporary folder:
// every read reads the file anew, a write keeps the file's mode and links and
// leaves the original whole when it fails, and files that are missing,
// unreadable, huge of line or full of NUL bytes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/reads/profile_kept_copy.h"
#include "quiet_folders.h"
#include "shift_jis_locale.h"

namespace {

// Gives each test a folder of its own, in which pondel.ini does not exist until the test makes it.
// Put and Get go through plain streams, so the bytes are set and checked independently of the
// profile functions, while Read asks ReadProfileText. Entries serves both the cleanup and the
// checks that a write left no extra file.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/pondel-profile-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        path_ = folder_ + "/pondel.ini";
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so the entries go first. This goes one level deep: a
        // test that makes a filled subfolder would leave it behind.
        for (const std::string& name : Entries()) std::remove((folder_ + "/" + name).c_str());
        rmdir(folder_.c_str());
    }

    void Put(const std::string& bytes, const std::string& path = std::string()) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before Put returns. An existing file is truncated, not replaced, and keeps its mode.
        std::ofstream(path.empty() ? path_ : path, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& path = std::string()) {
        // A file that cannot be opened gives an empty string, just as an empty file does.
        std::ifstream in(path.empty() ? path_ : path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string Read(const char* section, const char* key, const char* def = "<default>",
                     const std::string& path = std::string()) {
        // The size matters to the tests: 1024 bytes leave room for 1023 and the terminator, which
        // is where the long values below are cut.
        char out[1024];
        ReadProfileText(section, key, def, out, sizeof(out), (path.empty() ? path_ : path).c_str());
        return out;
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        DIR* dir = opendir(folder_.c_str());
        if (dir == nullptr) return names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
        return names;
    }

    std::string folder_;
    std::string path_;
};

TEST_F(ProfileFile, EveryReadReadsTheFileAnew) {
    Put("[Pondel]\r\nFormVisible=3\r\n");
    EXPECT_EQ("3", Read("Pondel", "FormVisible"));
    EXPECT_EQ(3, ReadProfileInt("Pondel", "FormVisible", -1, path_.c_str()));
    // The new contents are as long as the old, 25 bytes, so the size alone does not tell the
    // change.
    Put("[Pondel]\r\nFormVisible=0\r\n");
    EXPECT_EQ("0", Read("Pondel", "FormVisible"));
    EXPECT_EQ(0, ReadProfileInt("Pondel", "FormVisible", -1, path_.c_str()));
    std::remove(path_.c_str());
    EXPECT_EQ("<default>", Read("Pondel", "FormVisible"));
    EXPECT_EQ(-1, ReadProfileInt("Pondel", "FormVisible", -1, path_.c_str()));
}

// The bytes the process has read from files so far.
long long BytesReadSoFar() {
    // rchar counts the bytes that read calls return, also those served from the page cache, so
    // reading a file again shows up even when no disk is touched. Without that line the answer is
    // -1.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long count = 0;
    while (io >> name >> count) {
        if (name == "rchar:") return count;
    }
    return -1;
}

TEST_F(ProfileFile, AFileOfAnySizeIsReadOnceWhileItIsUnchanged) {
    std::string padding;
    // Over 4 MiB of sections come before the one asked for, so its key stands at the very end of
    // the file.
    for (int i = 0; padding.size() < (4 << 20); ++i) {
        padding += "[Padding" + std::to_string(i) + "]\r\nKey=value " + std::to_string(i) + "\r\n";
    }
    Put(padding + "[Pondel]\r\nFormVisible=3\r\n");
    const long long read = MeasureWhileQuiet(path_, [&] {
        ForgetKeptCopy();
        const long long before = BytesReadSoFar();
        // 200 reads, half of them for a section that is not there: a miss must not cause a new
        // read of the file either. Reading anew each time would come to some 800 MiB.
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ("3", Read("Pondel", "FormVisible"));
            EXPECT_EQ("<default>", Read("Pattern2", "MaskStr1"));
        }
        return before < 0 ? -1 : BytesReadSoFar() - before;
    });
    ASSERT_LE(0, read);
    // Leaves room for one full read and small extras such as /proc/self/io itself, but not for two
    // full reads, since the file is longer than its padding.
    EXPECT_GT(2 * static_cast<long long>(padding.size()), read);
    Put(padding + "[Pondel]\r\nFormVisible=42\r\n");
    EXPECT_EQ("42", Read("Pondel", "FormVisible"));
}

// While the file is kept, the answer to each question is remembered: every
// question gets its own answer, also among 10,000 questions of one shape
// (more than the memo has slots, so some share one) that differ in the key
// or in the section, and names that the engine takes for the same name get
// the same answer.
TEST_F(ProfileFile, EveryQuestionGetsItsOwnAnswer) {
    char name[16];
    std::string bytes = "[Keys]\r\n";
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(name, sizeof(name), "K%04d", i);
        bytes += std::string(name) + "=key " + std::to_string(i) + "\r\n";
    }
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(name, sizeof(name), "S%04d", i);
        bytes += "[" + std::string(name) + "]\r\nK0000=section " + std::to_string(i) + "\r\n";
    }
    Put(bytes);
    // The first two passes ask the same questions, so the second can meet remembered answers. The
    // third spells the section names in lower case with a blank before or after. Each value
    // carries its own number, so an answer taken from another question shows.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 10000; ++i) {
            std::snprintf(name, sizeof(name), "K%04d", i);
            ASSERT_EQ("key " + std::to_string(i), Read(pass == 2 ? " keys" : "Keys", name));
            std::snprintf(name, sizeof(name), pass == 2 ? "s%04d " : "S%04d", i);
            ASSERT_EQ("section " + std::to_string(i), Read(name, "K0000")) << name;
        }
    }
}

TEST_F(ProfileFile, ReadsOfValuesAndDefaults) {
    // The 5 of Int29 is the value's 29th byte and that of Int30 its 30th, one on each side of the
    // integer read's limit.
    Put("[Pondel]\r\nEmpty=\r\nNoValue\r\nQuoted=\"v\"\r\nLong=" + std::string(1500, 'a') +
        "\r\nInt29=" + std::string(28, '0') + "5\r\nInt30=" + std::string(29, '0') + "5\r\n");
    // A key with nothing after '=' has an empty value; a line without '=' counts as no key at all.
    EXPECT_EQ("", Read("Pondel", "Empty"));
    EXPECT_EQ("<default>", Read("Pondel", "NoValue"));
    EXPECT_EQ("v", Read("Pondel", "Quoted"));
    EXPECT_EQ(std::string(1023, 'a'), Read("Pondel", "Long"));
    // A default is treated like a value: it loses its trailing blanks, and below its quotes, and
    // is cut to the buffer.
    EXPECT_EQ("notepad.exe $P", Read("Default", "ExecProg", "notepad.exe $P  "));
    EXPECT_EQ("q", Read("Pondel", "Missing", "\"q\""));
    EXPECT_EQ(std::string(1023, 'd'), Read("Pondel", "Missing", std::string(1500, 'd').c_str()));
    // The integer read gives the default for an empty value, unlike the text read, but 0 for a
    // text that has no digits.
    EXPECT_EQ(77, ReadProfileInt("Pondel", "Empty", 77, path_.c_str()));
    EXPECT_EQ(77, ReadProfileInt("Pondel", "NoValue", 77, path_.c_str()));
    EXPECT_EQ(0, ReadProfileInt("Pondel", "Long", 77, path_.c_str()));
    // The integer read looks at the value's first 29 bytes.
    EXPECT_EQ(5, ReadProfileInt("Pondel", "Int29", 77, path_.c_str()));
    EXPECT_EQ(0, ReadProfileInt("Pondel", "Int30", 77, path_.c_str()));

    // A buffer of one byte has room for the terminator only; the 'X' shows that it is really
    // written.
    char one[1] = {'X'};
    ReadProfileText("Pondel", "Quoted", "", one, sizeof(one), path_.c_str());
    EXPECT_EQ('\0', one[0]);
}

TEST_F(ShiftJisLocale, ReadCutKeepsDoubleByteCharactersWhole) {
    char pattern[] = "/tmp/pondel-profile-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_LE(0, fd);
    close(fd);
    std::string kanji;
    // The second byte of this character is 0x5C, the ASCII backslash, so a cut between the two
    // bytes would leave a lone lead byte.
    for (int i = 0; i < 600; ++i) kanji += "\x95\x5C";  // 表
    std::ofstream(pattern, std::ios::binary) << "[S]\r\nEven=" << kanji << "\r\nOdd=x" << kanji
                                             << "\r\n";
    char out[1024];
    ReadProfileText("S", "Even", "", out, sizeof(out), pattern);
    // 1023 bytes would fit, but that ends inside the 512th character, so 1022 are given. In Odd
    // the single 'x' shifts the characters by one, and all 1023 bytes are used.
    EXPECT_EQ(kanji.substr(0, 1022), out);
    ReadProfileText("S", "Odd", "", out, sizeof(out), pattern);
    EXPECT_EQ("x" + kanji.substr(0, 1022), out);
    std::remove(pattern);
}

TEST_F(ProfileFile, LongLinesAndNulBytes) {
    const std::string longName(100000, 'k');
    const std::string longSection(100000, 's');
    // The length 14 is given because a string built from the literal alone would end at its first
    // NUL, after "Nul=a". Keep it in step with the literal.
    Put("[Pondel]\r\nLong=" + std::string(100000, 'v') + "\r\n" + longName + "=long name\r\n" +
        std::string("Nul=a\0b\r\n\0\0\0\r\n", 14) + "[" + longSection + "]\r\nKey=found\r\n");
    EXPECT_EQ(std::string(1023, 'v'), Read("Pondel", "Long"));
    EXPECT_EQ("long name", Read("Pondel", longName.c_str()));
    EXPECT_EQ("a", Read("Pondel", "Nul"));
    EXPECT_EQ("found", Read(longSection.c_str(), "Key"));
    // The section is the last one, after the line of NUL bytes, so the write has to get past that
    // line and the long ones and leave them as they are.
    EXPECT_EQ(1, WriteProfileText(longSection.c_str(), "Added", "1", path_.c_str()));
    EXPECT_EQ("1", Read(longSection.c_str(), "Added"));
    EXPECT_EQ("long name", Read("Pondel", longName.c_str()));
}

TEST_F(ProfileFile, WhatCannotBeReadIsMissing) {
    EXPECT_EQ("<default>", Read("Pondel", "Version", "<default>", folder_));
    EXPECT_EQ(-5, ReadProfileInt("Pondel", "Version", -5, folder_.c_str()));
    EXPECT_EQ("<default>", Read("Pondel", "Version", "<default>", folder_ + "/none/x.ini"));
    EXPECT_EQ(0, WriteProfileText("Pondel", "Version", "1", folder_.c_str()));
    EXPECT_EQ(0, WriteProfileText("Pondel", "Version", "1", (folder_ + "/none/x.ini").c_str()));
    // The failed writes have left nothing in the folder, not even a temporary file.
    EXPECT_EQ(std::vector<std::string>(), Entries());
}

TEST_F(ProfileFile, WhatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a read
    // that waited would hang the test.
    ASSERT_EQ(0, mkfifo(path_.c_str(), 0600));
    EXPECT_EQ("<default>", Read("Pondel", "FormVisible"));
    EXPECT_EQ(0, WriteProfileText("Pondel", "FormVisible", "3", path_.c_str()));
    struct stat info;
    ASSERT_EQ(0, lstat(path_.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::vector<std::string>{"pondel.ini"}, Entries());
}

TEST_F(ProfileFile, AnUnreadableFileIsNeverReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Put("[Pondel]\r\nFormVisible=3\r\n");
    // The file may be written but not read. A write that took it for empty would succeed and lose
    // the settings, so it has to fail.
    chmod(path_.c_str(), 0200);
    EXPECT_EQ("<default>", Read("Pondel", "FormVisible"));
    EXPECT_EQ(0, WriteProfileText("Pondel", "Debug", "1", path_.c_str()));
    // Get needs the read permission back.
    chmod(path_.c_str(), 0600);
    EXPECT_EQ("[Pondel]\r\nFormVisible=3\r\n", Get());
}

TEST_F(ProfileFile, AReadOnlyFileKeepsItsContents) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
    Put("[Pondel]\r\nFormVisible=3\r\n");
    // The folder stays writable, so putting a new file in the old one's place would be possible;
    // the write must fail all the same.
    chmod(path_.c_str(), 0444);
    EXPECT_EQ(0, WriteProfileText("Pondel", "FormVisible", "0", path_.c_str()));
    EXPECT_EQ("3", Read("Pondel", "FormVisible"));
}

TEST_F(ProfileFile, WriteCreatesTheFileWithTheUsualMode) {
    // A fixed umask makes the expected mode certain: 0666 without 022 is 0644. It holds for the
    // whole process, so it is put back at once.
    mode_t mask = umask(022);
    EXPECT_EQ(1, WriteProfileText("Pondel", "Version", "0.21", path_.c_str()));
    umask(mask);
    EXPECT_EQ("[Pondel]\r\nVersion=0.21\r\n", Get());
    struct stat info;
    ASSERT_EQ(0, stat(path_.c_str(), &info));
    EXPECT_EQ(0644u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"pondel.ini"}, Entries());
}

TEST_F(ProfileFile, WriteKeepsTheModeAndTheLink) {
    const std::string target = folder_ + "/target.ini";
    Put("[Pondel]\nFormVisible=3\n", target);
    // 0640 is not what a new file gets under the common umask 022, so a file made afresh would
    // show.
    chmod(target.c_str(), 0640);
    ASSERT_EQ(0, symlink("target.ini", path_.c_str()));
    EXPECT_EQ(1, WriteProfileText("Pondel", "FormVisible", "0", path_.c_str()));
    struct stat info;
    // lstat looks at the link itself, where stat would follow it to the target.
    ASSERT_EQ(0, lstat(path_.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(0, stat(target.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ("[Pondel]\nFormVisible=0\n", Get(target));
}

TEST_F(ProfileFile, AFailedWriteLeavesTheOriginalWhole) {
    // The new contents cannot be written in full: files may not grow past
    // 64 bytes for the moment (SIGXFSZ ignored, so the write just fails).
    const std::string original = "[Pondel]\r\nFormVisible=3\r\n";
    Put(original);
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // The original's 25 bytes fit under the limit; the added line of 114 bytes does not. Only the
    // soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = 64;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    int result = WriteProfileText("Pondel", "Information", std::string(100, 'i').c_str(),
                                  path_.c_str());
    // The limit is lifted before the signal's handler returns, so that no write in between can end
    // the process, and before the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(0, result);
    EXPECT_EQ(original, Get());
    EXPECT_EQ(std::vector<std::string>{"pondel.ini"}, Entries());  // no temporary file left
}

TEST_F(ProfileFile, WritesThenReads) {
    Put("; settings\n[Pondel]\nFormVisible = 3\n\n[Default]\nExecProg=notepad.exe $P\n");
    EXPECT_EQ(1, WriteProfileText("Pondel", "FormVisible", "0", path_.c_str()));
    EXPECT_EQ(1, WriteProfileText("pondel", "Debug", "", path_.c_str()));
    EXPECT_EQ(1, WriteProfileText("Pattern1", "MaskStr1", "*.*", path_.c_str()));
    // A value with a line break is refused, as its second part would become a line of its own.
    EXPECT_EQ(0, WriteProfileText("Pattern1", "ExecProg", "a\nb", path_.c_str()));
    // Only what follows '=' is replaced, so the blank before it stays. Debug goes before the empty
    // line that ends its section, and the new lines end in LF like the rest of the file, not in
    // the CRLF of a newly made one.
    EXPECT_EQ("; settings\n[Pondel]\nFormVisible =0\nDebug=\n\n[Default]\nExecProg=notepad.exe $P\n"
              "[Pattern1]\nMaskStr1=*.*\n",
              Get());
    EXPECT_EQ("", Read("Pondel", "Debug"));
    EXPECT_EQ(0, ReadProfileInt("Pondel", "FormVisible", -1, path_.c_str()));
}

}  // namespace
