// pondel-check's analysis on the fake platform: which masks can match a name,
// which masks earlier ones always take first, checked against MatchMask
// itself (every witness must match; every "none" is held against every short
// name), the misspelt-name distance, and the Pondel a check program stands
// in for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/findings/mask_language/questions.h"
#include "check/findings/nearest_name.h"
#include "check/pondel_beside.h"
#include "dispatch/match_mask.h"
#include "fake_platform.h"
#include "shift_jis_text.h"

namespace {

// Every name of up to maxLength bytes from the bytes of alphabet.
std::vector<std::string> Names(const std::string& alphabet, size_t maxLength) {
    std::vector<std::string> names = {""};
    for (size_t start = 0; start < names.size(); ++start) {
        if (names[start].size() == maxLength) {
            continue;
        }
        for (char c : alphabet) {
            names.push_back(names[start] + c);
        }
    }
    return names;
}

// Every mask of 1 to maxLength bytes from the bytes of alphabet.
std::vector<std::string> Masks(const std::string& alphabet, size_t maxLength) {
    std::vector<std::string> masks = Names(alphabet, maxLength);
    masks.erase(masks.begin());
    return masks;
}

int Matches(const std::string& name, const std::vector<std::string>& masks) {
    for (const std::string& mask : masks) {
        if (MatchMask(name.c_str(), mask.c_str()) == 0) {
            return 1;
        }
    }
    return 0;
}

class CheckAnalysisTest : public testing::Test {
protected:
    void SetUp() override { ResetFake(); }
};

TEST_F(CheckAnalysisTest, MasksThatCanAndCannotMatch) {
    struct MaskCase {
        std::string mask;
        int canMatch;
    };
    const MaskCase cases[] = {
        {"a*b.txt", 0},         {"*x", 0},          {"*.*x", 0},
        {"C:\\Docs\\*.txt", 0}, {"docs/*.txt", 0},  {"*\\", 0},
        {Sjis("*ソ"), 0},       {"*.txt", 1},       {"*", 1},
        {"*.", 1},              {"*?", 1},          {"dir\\", 1},
        {"dir\\*", 1},          {"?\\x.txt", 1},    {Sjis("日本*.txt"), 1},
        {"*.*.*", 1},           {"a.b.", 1},        {"*.t*", 1},
    };
    for (const MaskCase& c : cases) {
        std::string witness;
        EXPECT_EQ(c.canMatch, MaskCanMatch(c.mask, &witness)) << c.mask;
        if (c.canMatch) {
            EXPECT_EQ(0, MatchMask(witness.c_str(), c.mask.c_str())) << c.mask << " " << witness;
        }
    }
}

TEST_F(CheckAnalysisTest, MatchVerdictsAgreeWithMatchMaskOnEveryShortName) {
    const std::vector<std::string> names = Names("ab.\\", 5);
    for (const std::string& mask : Masks("ab.*?", 4)) {
        std::string witness;
        if (MaskCanMatch(mask, &witness)) {
            EXPECT_EQ(0, MatchMask(witness.c_str(), mask.c_str())) << mask << " " << witness;
            continue;
        }
        for (const std::string& name : names) {
            // A tested name holds a separator at its end only.
            if (name.find('\\') < name.size() - 1) {
                continue;
            }
            EXPECT_NE(0, MatchMask(name.c_str(), mask.c_str())) << mask << " " << name;
        }
    }
}

TEST_F(CheckAnalysisTest, CoverVerdictsAgreeWithMatchMaskOnEveryShortName) {
    const std::vector<std::string> names = Names("aB.", 5);
    const std::vector<std::string> masks = Masks("ab.*?", 3);
    for (const std::string& earlier : masks) {
        for (const std::string& mask : masks) {
            std::string witness;
            int covered = MasksCovered({earlier}, {mask}, &witness);
            ASSERT_NE(-1, covered);
            if (!covered) {
                EXPECT_TRUE(Matches(witness, {mask}) && !Matches(witness, {earlier}))
                    << earlier << " " << mask << " " << witness;
                continue;
            }
            for (const std::string& name : names) {
                EXPECT_FALSE(Matches(name, {mask}) && !Matches(name, {earlier}))
                    << earlier << " " << mask << " " << name;
            }
        }
    }
}

TEST_F(CheckAnalysisTest, PatternsTakenFirstByEarlierOnes) {
    std::string witness;
    EXPECT_EQ(1, MasksCovered({"*.txt"}, {"*.TXT", "a*.txt"}, &witness));
    EXPECT_EQ(1, MasksCovered({"*.c", "*.h"}, {"a*.c", "*.h"}, &witness));
    EXPECT_EQ(1, MasksCovered({"*.*"}, {"*.txt"}, &witness));
    // '?' takes a dot too, which '*' never passes: "a..txt".
    EXPECT_EQ(0, MasksCovered({"*.txt"}, {"a?.txt"}, &witness));
    EXPECT_TRUE(Matches(witness, {"a?.txt"}) && !Matches(witness, {"*.txt"})) << witness;
    EXPECT_EQ(0, MasksCovered({"*.c", "*.h"}, {"?.c"}, &witness));
    EXPECT_EQ(0, MasksCovered({"*.*"}, {"*"}, &witness));
    // Names compared with the final dot added: "*." and "*" take the same names.
    EXPECT_EQ(1, MasksCovered({"*"}, {"*."}, &witness));
    // The second byte of a double-byte character is matched exactly.
    EXPECT_EQ(0, MasksCovered({Sjis("ソ.txt")}, {"??.txt"}, &witness));
    EXPECT_EQ(1, MasksCovered({"??.txt"}, {Sjis("ソ.txt")}, &witness));
}

// Where the code page is UTF-8 a '?' takes one character, as MatchMask does.
TEST_F(CheckAnalysisTest, VerdictsFollowTheUtf8Question) {
    Fake().shiftJis = false;
    Fake().utf8 = true;
    std::string witness;
    EXPECT_EQ(1, MasksCovered({"?.txt"}, {"ソ.txt", "😀.txt"}, &witness));
    EXPECT_EQ(0, MasksCovered({"??.txt"}, {"ソ.txt"}, &witness));
    EXPECT_TRUE(Matches(witness, {"ソ.txt"}) && !Matches(witness, {"??.txt"})) << witness;
    EXPECT_EQ(0, MasksCovered({"*.日本"}, {"?.日本"}, &witness));  // '?' takes a dot: ..日本
    EXPECT_TRUE(Matches(witness, {"?.日本"}) && !Matches(witness, {"*.日本"})) << witness;
    EXPECT_TRUE(MaskCanMatch("?", &witness));
    EXPECT_TRUE(Matches(witness, {"?"})) << witness;
    EXPECT_FALSE(MaskCanMatch("*日本", &witness));
    // A mask's character against one it does not name: '?' takes both.
    EXPECT_EQ(0, MasksCovered({"ü.txt"}, {"?.txt"}, &witness));
    EXPECT_TRUE(Matches(witness, {"?.txt"}) && !Matches(witness, {"ü.txt"})) << witness;
}

// The earlier patterns asked about pattern after pattern, as the check asks:
// each mask, and the first pattern that takes a mask or a whole pattern. The
// patterns come in turn: a new extension, a name, *.txt again, a mask that
// *.txt takes beside a new one, and an extension met before. The answers are
// checked; the steps taken, in all.
std::vector<std::string> MasksOfAdded(void* context, long pattern) {
    return (*static_cast<const std::vector<std::vector<std::string>>*>(context))[
        static_cast<size_t>(pattern)];
}

size_t StepsForPatterns(int count) {
    std::vector<std::vector<std::string>> added;
    MaskQuestions* questions = NewMaskQuestions(MasksOfAdded, &added);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::vector<std::vector<std::string>> kinds = {
            {"*.e" + n}, {"name" + n + ".*"}, {"*.txt"}, {"a" + n + "*.txt", "*.f" + n},
            {"*.e" + std::to_string(i - 4)}};
        const std::vector<std::string>& masks = kinds[static_cast<size_t>(i) % kinds.size()];
        std::vector<std::string> names(masks.size());
        std::vector<Coverage> taken;
        for (size_t m = 0; m < masks.size(); ++m) {
            EXPECT_TRUE(MaskMatchesSomeName(questions, masks[m], &names[m])) << masks[m];
            std::string witness;
            long taker = kNoPatternTakes;
            taken.push_back(i == 0 ? kNotCovered
                                   : EarlierPatternsTake(questions, masks[m], names[m], &witness,
                                                         &taker));
        }
        // *.txt first comes as pattern 2; the extension met before, 4 patterns earlier.
        const int kind = i % 5;
        const std::vector<Coverage> expected =
            kind == 3 ? std::vector<Coverage>{kCovered, kNotCovered}
                      : std::vector<Coverage>{(kind == 2 && i > 2) || kind == 4 ? kCovered
                                                                                : kNotCovered};
        EXPECT_EQ(expected, taken) << i;
        if (kind == 2 && i > 2) {
            EXPECT_EQ(2, FirstPatternTaking(questions, masks, names)) << i;
        } else if (kind == 4) {
            EXPECT_EQ(i - 4, FirstPatternTaking(questions, masks, names)) << i;
        } else if (kind == 3 && i > 3) {
            EXPECT_EQ(2, FirstPatternTaking(questions, {masks[0]}, {names[0]})) << i;
        }
        AddEarlierPattern(questions, masks);
        added.push_back(masks);
    }
    size_t steps = MaskQuestionSteps(questions);
    ReleaseMaskQuestions(questions);
    return steps;
}

// However many patterns came before, a question takes about the same steps:
// four times the patterns take about four times the steps, never the
// sixteen times of comparing each pattern with every one before it.
TEST_F(CheckAnalysisTest, QuestionsAboutEarlierPatternsGrowWithThePatterns) {
    const double perPattern = static_cast<double>(StepsForPatterns(1000)) / 1000;
    const double perPatternOfMore = static_cast<double>(StepsForPatterns(4000)) / 4000;
    EXPECT_LT(perPatternOfMore, 1.25 * perPattern) << perPattern << " " << perPatternOfMore;
}

// A question that only earlier patterns together decide (*.t and *.t?* take
// every name *.t* matches, neither alone) is searched over all the earlier
// masks; the masks that meet its names without deciding it (N*.*, whose
// names begin alike) must not make it undecided, however many there are.
TEST_F(CheckAnalysisTest, WhatOnlyPatternsTogetherTakeIsDecidedAmongManyOthers) {
    for (int others : {1000, 4000}) {
        std::vector<std::vector<std::string>> added = {{"*.t"}, {"*.t?*"}};
        for (int i = 1; i <= others; ++i) {
            added.push_back({std::to_string(i) + "*.*", "?" + std::to_string(i) + "*.t?t"});
        }
        MaskQuestions* questions = NewMaskQuestions(MasksOfAdded, &added);
        for (const std::vector<std::string>& masks : added) {
            AddEarlierPattern(questions, masks);
        }
        std::string witness;
        long taker = 0;
        EXPECT_EQ(kCovered, EarlierPatternsTake(questions, "*.t*", ".t.", &witness, &taker))
            << others;
        EXPECT_EQ(kNoPatternTakes, taker) << others;
        EXPECT_EQ(kNotCovered, EarlierPatternsTake(questions, "*.u*", ".u.", &witness, &taker));
        ReleaseMaskQuestions(questions);
    }
}

TEST_F(CheckAnalysisTest, NearestKnownName) {
    EXPECT_EQ("ExecProg", NearestName("ExecProgs", {"ExecState", "ExecProg", "ExecPath"}));
    EXPECT_EQ("ExecProg", NearestName("execporg", {"ExecState", "ExecPath", "ExecProg"}));
    EXPECT_EQ(1u, EditDistance("ExecPorg", "ExecProg"));
    EXPECT_EQ(0u, EditDistance("FORMVISIBLE", "FormVisible"));
    EXPECT_EQ("", NearestName("x", {}));
}

TEST_F(CheckAnalysisTest, ThePondelBesideACheckProgram) {
    struct BesideCase {
        const char* check;
        bool utf8Check;
        const char* pondel;
        const char* settings;
    };
    const BesideCase cases[] = {
        {"/usr/local/bin/pondel-check", false, "/usr/local/bin/pondel",
         "/usr/local/bin/pondel.ini"},
        {"C:\\Tools\\Pondel-check.exe", false, "C:\\Tools\\Pondel.exe", "C:\\Tools\\Pondel.ini"},
        {"C:\\Tools\\pondel-check.exe", false, "C:\\Tools\\pondel.exe", "C:\\Tools\\pondel.ini"},
        {"C:\\Tools\\Pondel-Check.EXE", false, "C:\\Tools\\Pondel.EXE", "C:\\Tools\\Pondel.ini"},
        {"C:\\Tools\\pondel-check-utf8.exe", true, "C:\\Tools\\pondel-utf8.exe",
         "C:\\Tools\\pondel-utf8.ini"},
        {"C:\\Tools\\Pondel-CHECK-Utf8.exe", true, "C:\\Tools\\Pondel-Utf8.exe",
         "C:\\Tools\\Pondel-Utf8.ini"},
        // A renamed pair keeps the rule, whichever build the check is.
        {"C:\\my.tools\\Tools-CHECK.EXE", false, "C:\\my.tools\\Tools.EXE",
         "C:\\my.tools\\Tools.ini"},
        {"C:\\Tools\\tools-check-utf8.exe", false, "C:\\Tools\\tools-utf8.exe",
         "C:\\Tools\\tools-utf8.ini"},
        {"C:\\Tools\\tools-check.exe", true, "C:\\Tools\\tools.exe", "C:\\Tools\\tools.ini"},
        // Any other name stands in for the build's own Pondel.
        {"C:\\Tools\\pondel-check-old.exe", false, "C:\\Tools\\pondel.exe",
         "C:\\Tools\\pondel.ini"},
        {"C:\\Tools\\pondel-check-old.exe", true, "C:\\Tools\\pondel-utf8.exe",
         "C:\\Tools\\pondel-utf8.ini"},
        {"C:\\Tools\\utf8.exe", true, "C:\\Tools\\pondel-utf8.exe", "C:\\Tools\\pondel-utf8.ini"},
        {"/opt/x.y/checker", false, "/opt/x.y/pondel", "/opt/x.y/pondel.ini"},
        {"/opt/x.y/check-utf8", false, "/opt/x.y/pondel", "/opt/x.y/pondel.ini"},
        {"lint.bin", false, "pondel.bin", "pondel.ini"},
    };
    for (const BesideCase& c : cases) {
        std::string pondel = PondelBeside(c.check, c.utf8Check);
        EXPECT_EQ(c.pondel, pondel) << c.check;
        EXPECT_EQ(c.settings, PondelSettingsPath(pondel)) << c.check;
    }
    EXPECT_EQ("", PondelSettingsPath(std::string(1100, 'x')));
}

}  // namespace
