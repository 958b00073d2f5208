// The wildcard masks: every case of the matcher's rules in one table.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/match_mask.h"
#include "fake_platform.h"
#include "shift_jis_text.h"

namespace {

struct MaskCase {
    const char* mask;  // UTF-8, compared as Shift_JIS
    const char* name;
    int result;        // 0 match, 1 no match
};

const MaskCase kMaskCases[] = {
    {"*.*", "readme.txt", 0},
    {"*.*", "Makefile", 1},          // the name is used up with a star to come
    {"*.*", "archive.tar.gz", 1},
    {"*", "Makefile", 0},
    {"*", "readme.txt", 1},
    {"*.txt", "README.TXT", 0},
    {"*.TXT", "readme.txt", 0},
    {"*.txt", "a.b.txt", 1},
    {"*.tx?", "a.txt", 0},
    {"a*.txt", "abc.txt", 0},
    {"???.txt", "ab.txt", 1},
    {"???.txt", "abc.txt", 0},
    {"*.t*", "a.txt", 0},
    {"*.", "Makefile", 0},
    {"a*", "a", 0},
    {"*.*", "name.", 1},             // a final dot is the added one
    {"*", "name.", 0},
    {"*.*", "a.b.", 0},
    {"*", "dir\\", 0},
    {"*.*", "my.dir\\", 0},
    {"ソ.txt", "ソ.txt", 0},
    {"ソ.txt", "ソx.txt", 1},
    {"ソ", "ソ", 0},
    {"日本*.txt", "日本語.txt", 0},
    {"a*b.txt", "axb.txt", 1},       // a star runs on to the dot: "b" can never match
    {"a*b.txt", "ab.txt", 1},
    {"ア.txt", "ヂ.txt", 1},          // second bytes 'A' and 'a': compared exactly, never folded
    {"??.txt", "ソ.txt", 0},          // a question mark takes half a character
    {"?.txt", "ソ.txt", 1},
    {"*", "", 0},                    // an empty name is tested as "."
    {"*.*", "", 1},
    {"?", "", 1},
    {"x", "", 1},
    {"*.txt", "a.txt.", 0},
    {"*.txt.", "a.txt", 0},
    {"*..", "a..", 0},                // the name's own final dot, and one before it
    {"*..", "a.", 1},
    {"*.TxT", "B.tXt", 0},
};

TEST(MatchMask, Table) {
    ResetFake();
    for (const MaskCase& c : kMaskCases) {
        EXPECT_EQ(c.result, MatchMask(Sjis(c.name).c_str(), Sjis(c.mask).c_str()))
            << c.mask << " against " << c.name;
    }
}

// The pattern stage prepares each mask once and tests it against every
// argument: a prepared mask gives every name of the table its answer.
TEST(MatchMask, APreparedMaskAnswersForEveryName) {
    ResetFake();
    for (const MaskCase& c : kMaskCases) {
        const std::string mask = Sjis(c.mask);
        PreparedMask prepared;
        PrepareMask(mask.c_str(), &prepared);
        for (const MaskCase& other : kMaskCases) {
            if (std::string(other.mask) != c.mask) continue;
            const std::string name = Sjis(other.name);
            EXPECT_EQ(other.result, MatchPreparedMask(name.c_str(), name.size(), prepared))
                << c.mask << " against " << other.name;
        }
    }
}

TEST(MatchMask, DoubleByteCharactersAreSingleBytesWithoutLeadBytes) {
    ResetFake();
    Fake().shiftJis = 0;
    // Under a code page without lead bytes the second byte of ソ is a plain byte.
    EXPECT_EQ(0, MatchMask("\x83\x5C", "??"));
    EXPECT_EQ(1, MatchMask("\x83\x5C", "?"));
    EXPECT_EQ(1, MatchMask("\xE4", "\xC4"));  // only A-Z change case
}

// Where the code page is UTF-8, a '?' takes one character, however many bytes
// it has, and a character in a mask matches the same character in the name.
TEST(MatchMask, QuestionMarkTakesOneUtf8Character) {
    ResetFake();
    Fake().shiftJis = false;
    Fake().utf8 = true;
    const MaskCase cases[] = {
        {"?.txt", "ソ.txt", 0},
        {"??.txt", "ソ.txt", 1},
        {"?.txt", "😀.txt", 0},           // four bytes, outside the BMP
        {"?.txt", "é.txt", 0},
        {"??.txt", "e\u0301.txt", 0},    // a combining accent is a character of its own
        {"Привет*.txt", "Привет мир.txt", 0},
        {"Привет*.txt", "привет.txt", 1},  // only A-Z change case
        {"*.日本", "a.日本", 0},
        {"*.日本", "a.日", 1},
        {"???", "한국어", 0},
        {"?", "\xFF", 0},                 // a byte that begins no character is one
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(c.result, MatchMask(c.name, c.mask)) << c.mask << " against " << c.name;
    }
}

TEST(MatchMask, TextsOfAnyLengthGetTheirDot) {
    ResetFake();
    std::string name(1023, 'n');
    EXPECT_EQ(0, MatchMask(name.c_str(), "*"));
    EXPECT_EQ(1, MatchMask(name.c_str(), "*.*"));
    std::string mask(1023, '?');
    EXPECT_EQ(0, MatchMask(name.c_str(), mask.c_str()));
    std::string longName(5000, 'n');
    EXPECT_EQ(0, MatchMask((longName + ".txt").c_str(), "*.txt"));
}

}  // namespace
