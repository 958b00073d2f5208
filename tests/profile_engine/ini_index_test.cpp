// The index of a file's keys against the engine's own lookup: on the awkward
// files of the differential test and on a file of every rule about which
// section and key count, every name of the file (and the same name in other
// letter case, padded with white space, or cut short) gives through the index
// exactly what FindIniKey gives, under a single-byte and a Shift_JIS locale.
#include <gtest/gtest.h>

#include <dirent.h>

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
// upper and lower case, padded, cut by one byte, and names that are nowhere.
std::vector<std::string> NamesToAsk(const std::string& bytes, int kind) {
    std::set<std::string> names = {"", " ", "Missing", "pattern1", "MaskStr1"};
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
    if (!BuildIniIndex(bytes.data(), bytes.size(), &index)) {
        ADD_FAILURE() << "no index of " << what;
        return 1;
    }
    int differences = 0;
    for (const std::string& section : NamesToAsk(bytes, kIniSection)) {
        for (const std::string& key : NamesToAsk(bytes, kIniKey)) {
            IniLookup lookup;
            FindIniKey(bytes.data(), bytes.size(), section.c_str(), key.c_str(), &lookup);
            const std::string expected = Answer(bytes, lookup.keyFound, lookup.keyLine.hasValue,
                                                lookup.keyLine.value);
            bool hasValue = false;
            IniSpan value = {0, 0};
            const bool found = FindIndexedKey(&index, bytes.data(), section.c_str(), key.c_str(),
                                              &hasValue, &value);
            const std::string indexed = Answer(bytes, found, hasValue, value);
            if (indexed != expected && ++differences <= 5) {
                ADD_FAILURE() << what << ": [" << section << "] " << key << ": index "
                              << indexed << ", lookup " << expected;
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
    "=empty name\r\n";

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

TEST_F(ShiftJisLocale, IndexFindsWhatTheLookupFinds) { CompareAll(); }

}  // namespace
