// The index of a file's keys against the engine's own lookup: on the awkward
// files of the differential test and on a file of every rule about which
// section and key count, every name of the file (and the same name in other
// letter case, padded with white space, or cut short) gives through the index
// exactly what FindIniKey gives, under a single-byte and a Shift_JIS locale,
// as the first question of an index (its section searched for) and as one of
// many (the index whole by then), also where the keys of a section find no
// memory for their index; and a large file is indexed for what is asked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "profile/ini_file.h"
#include "profile/ini_index.h"
#include "shift_jis_locale.h"

namespace {

std::string Answer(const std::string& bytes, int found, int hasValue, IniSpan value) {
    if (!found) return "<missing>";
    if (!hasValue) return "<no value>";
    return "=" + bytes.substr(value.start, value.end - value.start);
}

// The names asked for: each section and key name of the file as written, in
// upper and lower case, padded, cut by one byte, and names that are nowhere;
// for sections also every text in brackets, where no header is too.
std::vector<std::string> NamesToAsk(const std::string& bytes, int kind) {
    std::set<std::string> names = {"", " ", "Missing", "pattern1", "MaskStr1"};
    for (size_t open = bytes.find('['); kind == kIniSection && open != std::string::npos;
         open = bytes.find('[', open + 1)) {
        const size_t close = bytes.find_first_of("]\r\n", open + 1);
        if (close != std::string::npos && bytes[close] == ']') {
            names.insert(bytes.substr(open + 1, close - open - 1));
        }
    }
    IniLine line;
    for (size_t at = IniFirstLine(bytes.data(), bytes.size());
         ReadIniLine(bytes.data(), bytes.size(), at, &line); at = line.next) {
        if (line.kind != kind) continue;
        const std::string name = bytes.substr(line.name.start, line.name.end - line.name.start);
        std::string upper = name;
        std::string lower = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert({name, upper, lower, " \t" + name + " ", name + "x"});
        if (!name.empty()) names.insert(name.substr(0, name.size() - 1));
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// Every question to the index against FindIniKey; the number of differences.
int CompareEveryLookup(const std::string& bytes, const std::string& what) {
    IniIndex index;
    StartIniIndex(bytes.data(), bytes.size(), &index);
    int differences = 0;
    for (const std::string& section : NamesToAsk(bytes, kIniSection)) {
        for (const std::string& key : NamesToAsk(bytes, kIniKey)) {
            IniLookup lookup;
            FindIniKey(bytes.data(), bytes.size(), section.c_str(), key.c_str(), &lookup);
            const std::string expected = Answer(bytes, lookup.keyFound, lookup.keyLine.hasValue,
                                                lookup.keyLine.value);
            bool hasValue = false;
            IniSpan value = {0, 0};
            const bool found =
                FindIndexedKey(&index, section.c_str(), key.c_str(), &hasValue, &value);
            const std::string indexed = Answer(bytes, found, hasValue, value);
            IniIndex first;
            StartIniIndex(bytes.data(), bytes.size(), &first);
            const bool foundFirst =
                FindIndexedKey(&first, section.c_str(), key.c_str(), &hasValue, &value);
            const std::string searched = Answer(bytes, foundFirst, hasValue, value);
            ReleaseIniIndex(&first);
            if ((indexed != expected || searched != expected) && ++differences <= 5) {
                ADD_FAILURE() << what << ": [" << section << "] " << key << ": index "
                              << indexed << ", first question " << searched << ", lookup "
                              << expected;
            }
        }
    }
    ReleaseIniIndex(&index);
    return differences;
}

std::vector<std::string> FixtureFiles() {
    std::vector<std::string> paths;
    DIR* folder = opendir(PONDEL_INI_FIXTURES);
    if (folder == nullptr) return paths;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) {
            paths.push_back(std::string(PONDEL_INI_FIXTURES) + "/" + name);
        }
    }
    closedir(folder);
    return paths;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Which section and key count: duplicates in other case, a key without '='
// before one with, keys before the first header, "[]" headers, a section
// that comes back after another.
const std::string kRules =
    "Loose=before the first section\r\n"
    "Loose=second\r\n"
    "[Pondel]\r\n"
    "FormVisible=1\r\n"
    "formvisible=2\r\n"
    "NoValue\r\n"
    "NoValue=shadowed\r\n"
    "[Default]\r\n"
    "ExecProg=first default\r\n"
    "[PONDEL]\r\n"
    "FormVisible=4\r\n"
    "OnlyInSecond=never read\r\n"
    "[]\r\n"
    "Loose=in an empty-named header\r\n"
    "[Default]\r\n"
    "ExecProg=second default\r\n"
    "  [ Pattern1 ]  \r\n"
    "MaskStr1 = *.txt \r\n"
    "Value=[no header in a value]\r\n"
    "text [No header after text]\r\n"
    "=empty name\r\n"
    "\t[Tabbed]\r\n"
    "Key=after a tab\r\n";

void CompareAll() {
    EXPECT_EQ(0, CompareEveryLookup(kRules, "the rules"));
    EXPECT_EQ(0, CompareEveryLookup("\xEF\xBB\xBFKey=1\r\n[S]\r\nKey=2", "a byte-order mark"));
    const std::vector<std::string> fixtures = FixtureFiles();
    ASSERT_LE(10u, fixtures.size()) << "the fixtures of the differential test are missing";
    for (const std::string& path : fixtures) {
        EXPECT_EQ(0, CompareEveryLookup(Contents(path), path));
    }
}

TEST(IniIndex, FindsWhatTheLookupFinds) { CompareAll(); }

// The keys of a section are indexed when it is first asked for; where that
// index finds no memory, the section is searched line by line, with the same
// answers. The child process runs out of memory: its address space may not
// grow by what 200,000 keys take.
TEST(IniIndex, ASectionWhoseKeysFindNoMemoryIsSearchedLineByLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    std::string bytes = "[Small]\r\nk=small\r\n[Large]\r\n";
    for (int i = 0; i < 200000; ++i)
        bytes += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    bytes += "NoValue\r\nk7=shadowed\r\n";
    IniIndex index;
    StartIniIndex(bytes.data(), bytes.size(), &index);
    const pid_t child = fork();
    ASSERT_LE(0, child);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit = {static_cast<rlim_t>(pages) * getpagesize() + (1 << 20),
                              RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
        bool hasValue = false;
        IniSpan value = {0, 0};
        const bool small = FindIndexedKey(&index, "Small", "k", &hasValue, &value) &&
                           bytes.substr(value.start, value.end - value.start) == "small";
        const bool late = FindIndexedKey(&index, "Large", "k199999", &hasValue, &value) &&
                          bytes.substr(value.start, value.end - value.start) == "199999";
        const bool first = FindIndexedKey(&index, "large", "K7", &hasValue, &value) &&
                           bytes.substr(value.start, value.end - value.start) == "7";
        const bool shadowed =
            FindIndexedKey(&index, "Large", "NoValue", &hasValue, &value) && !hasValue;
        const bool missing = !FindIndexedKey(&index, "Large", "k200000", &hasValue, &value);
        // Whether the large section got an index of its own after all.
        void* room = std::malloc(16 << 20);
        _exit(small && late && first && shadowed && missing ? (room == nullptr ? 0 : 2) : 1);
    }
    int status;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(2, WEXITSTATUS(status))
        << "memory did not run out: the line-by-line search was not tried";
    EXPECT_EQ(0, WEXITSTATUS(status));
    ReleaseIniIndex(&index);
}

TEST_F(ShiftJisLocale, IndexFindsWhatTheLookupFinds) { CompareAll(); }

std::string ValueOf(IniIndex* index, const std::string& bytes, const char* section,
                    const char* key) {
    bool hasValue = false;
    IniSpan value = {0, 0};
    const bool found = FindIndexedKey(index, section, key, &hasValue, &value);
    return Answer(bytes, found, hasValue, value);
}

// A run asks for a few sections of a large file: the index keeps those it
// found, and indexes the file's headers whole only once the searches for
// them have passed over it twice.
TEST(IniIndex, ALargeFileIsIndexedForWhatIsAsked) {
    std::string bytes = "[Pondel]\r\nFormVisible=0\r\n[Pattern1]\r\nMaskStr1=*.dat\r\n";
    for (int i = 0; i < 10000; ++i) bytes += "[Program" + std::to_string(i) + "]\r\nk=v\r\n";
    bytes += "[Last]\r\nk=last\r\n";
    IniIndex index;
    StartIniIndex(bytes.data(), bytes.size(), &index);
    EXPECT_EQ("=0", ValueOf(&index, bytes, "Pondel", "FormVisible"));
    EXPECT_EQ("=*.dat", ValueOf(&index, bytes, "pattern1", "MaskStr1"));
    EXPECT_EQ("<missing>", ValueOf(&index, bytes, "Pattern2", "MaskStr1"));
    EXPECT_EQ(2u, index.sectionCount);
    EXPECT_EQ("=last", ValueOf(&index, bytes, "Last", "k"));
    EXPECT_EQ(3u, index.sectionCount);
    // Twice over the file: the next search is the last.
    EXPECT_EQ("<missing>", ValueOf(&index, bytes, "Pattern3", "MaskStr1"));
    EXPECT_EQ(10004u, index.sectionCount);
    EXPECT_EQ("=v", ValueOf(&index, bytes, "Program5000", "k"));
    EXPECT_EQ("=*.dat", ValueOf(&index, bytes, "Pattern1", "MaskStr1"));
    EXPECT_EQ("=last", ValueOf(&index, bytes, "LAST", "k"));
    ReleaseIniIndex(&index);
}

}  // namespace
