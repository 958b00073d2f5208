// The pattern stage on the fake platform: which pattern takes which file, in
// which order, and what is left to [Default]; the masks read once while the
// settings file is unchanged, and an edit seen by the next argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "run_pondel.h"

namespace {

const char kSettings[] = "C:\\Tools\\Pondel.ini";

class PatternStageTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        DispatchBusy = 1;
        for (const char* name : {"a.txt", "b.bmp", "c.log", "Makefile"}) {
            Fake().AddEntry(std::string("C:\\D\\") + name, kPathFile, name);
        }
        Fake().AddEntry("C:\\D\\folder", kPathDirectory, "folder");
        Fake().AddEntry("C:\\D\\my.dir", kPathDirectory, "my.dir");
    }

    std::vector<std::string> Run(std::vector<std::string> settings,
                                 const std::vector<std::string>& files) {
        settings.insert(settings.end(), {"[Default]", "ExecProg=default.exe $P"});
        Fake().AddFile(kSettings, settings);
        RunPondel("C:\\Tools\\Pondel.exe", files);
        std::vector<std::string> commands;
        for (const FakeStart& s : Fake().starts) {
            commands.push_back(s.commandLine);
        }
        return commands;
    }
};

const std::vector<std::string> kFiles = {"C:\\D\\a.txt", "C:\\D\\b.bmp", "C:\\D\\c.log"};

struct StageCase {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::string> commands;
};

// Masks past the room the stage keeps them in: more of them than it keeps,
// and longer ones than its text holds; the matching one comes last.
std::vector<std::string> MasksPastTheRoom(int count, size_t length) {
    std::vector<std::string> settings = {"[Pattern1]", "ExecProg=p1.exe $P"};
    for (int k = 1; k < count; ++k) {
        settings.push_back("MaskStr" + std::to_string(k) + "=" + std::string(length, 'x'));
    }
    settings.push_back("MaskStr" + std::to_string(count) + "=*.log");
    return settings;
}

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.name; }

class PatternTableTest : public PatternStageTest, public testing::WithParamInterface<StageCase> {};

// The same commands and the same observations whether the masks are kept
// while the file is unchanged or read anew for every argument (a platform
// that cannot tell whether the file changed).
TEST_P(PatternTableTest, EachPatternTakesItsFilesInArgumentOrder) {
    EXPECT_EQ(GetParam().commands, Run(GetParam().settings, kFiles)) << GetParam().name;
    const std::vector<FakeObservation> kept = Fake().observations;
    ResetFake();
    SetUp();
    Fake().newChangeCountEveryCall = true;
    EXPECT_EQ(GetParam().commands, Run(GetParam().settings, kFiles)) << GetParam().name;
    EXPECT_EQ(kept, Fake().observations) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternTableTest,
    testing::Values(
        StageCase{
            "one command per file",
            {"[Pattern1]", "MaskStr1=*.txt", "MaskStr2=*.log", "ExecProg=p1.exe $P"},
            {"p1.exe \"C:\\D\\a.txt\"", "p1.exe \"C:\\D\\c.log\"", "default.exe \"C:\\D\\b.bmp\""}},
        StageCase{"all in one",
                  {"[Pattern1]", "MaskStr1=*.txt", "MaskStr2=*.log", "ExecProg=p1.exe $P",
                   "SingleProc=1"},
                  {"p1.exe \"C:\\D\\a.txt\" \"C:\\D\\c.log\"", "default.exe \"C:\\D\\b.bmp\""}},
        StageCase{"first pattern wins",
                  {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P", "[Pattern2]",
                   "MaskStr1=*.*", "ExecProg=p2.exe $P", "SingleProc=1"},
                  {"p1.exe \"C:\\D\\a.txt\"", "p2.exe \"C:\\D\\b.bmp\" \"C:\\D\\c.log\""}},
        StageCase{"gap in the section numbers",
                  {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P", "[Pattern3]",
                   "MaskStr1=*.*", "ExecProg=p3.exe $P"},
                  {"p1.exe \"C:\\D\\a.txt\"", "default.exe \"C:\\D\\b.bmp\"",
                   "default.exe \"C:\\D\\c.log\""}},
        StageCase{"gap in the mask numbers",
                  {"[Pattern1]", "MaskStr1=*.txt", "MaskStr3=*.log", "ExecProg=p1.exe $P"},
                  {"p1.exe \"C:\\D\\a.txt\"", "default.exe \"C:\\D\\b.bmp\"",
                   "default.exe \"C:\\D\\c.log\""}},
        StageCase{"empty template: the default one",
                  {"[Pattern1]", "MaskStr1=*.bmp", "ExecProg="},
                  {"default.exe \"C:\\D\\b.bmp\"", "default.exe \"C:\\D\\a.txt\"",
                   "default.exe \"C:\\D\\c.log\""}},
        StageCase{"more masks than are kept",
                  MasksPastTheRoom(70, 3),
                  {"p1.exe \"C:\\D\\c.log\"", "default.exe \"C:\\D\\a.txt\"",
                   "default.exe \"C:\\D\\b.bmp\""}},
        StageCase{"longer masks than are kept",
                  MasksPastTheRoom(6, 1020),
                  {"p1.exe \"C:\\D\\c.log\"", "default.exe \"C:\\D\\a.txt\"",
                   "default.exe \"C:\\D\\b.bmp\""}},
        StageCase{"short names from the pattern's own section",
                  {"[Pattern1]", "MaskStr1=*.log", "ExecProg=p1.exe $P", "UseDosName=1"},
                  {"p1.exe C:\\D\\c.log", "default.exe \"C:\\D\\a.txt\"",
                   "default.exe \"C:\\D\\b.bmp\""}}));

TEST_F(PatternStageTest, DefaultSettingsSendDottedNamesToPattern1AndTheRestToDefault) {
    std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.*", "ExecProg=p1.exe $P"};
    EXPECT_EQ((std::vector<std::string>{"p1.exe \"C:\\D\\a.txt\"", "p1.exe \"C:\\D\\my.dir\\\\\"",
                                        "default.exe \"C:\\D\\Makefile\"",
                                        "default.exe \"C:\\D\\folder\\\\\""}),
              Run(settings, {"C:\\D\\a.txt", "C:\\D\\Makefile", "C:\\D\\folder", "C:\\D\\my.dir"}));
}

TEST_F(PatternStageTest, PatternSectionInUseGivesDirectoryAndShowState) {
    std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P",
                                         "ExecPath=C:\\P1", "ExecState=7"};
    Run(settings, {"C:\\D\\a.txt"});
    ASSERT_EQ(1u, Fake().starts.size());
    EXPECT_EQ("C:\\P1", Fake().starts[0].directory);
    EXPECT_EQ(7, Fake().starts[0].showState);
}

// An empty template borrows [Default]'s, and [Default]'s directory and state.
TEST_F(PatternStageTest, EmptyTemplateTakesDefaultsDirectoryAndShowState) {
    std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.txt", "ExecPath=C:\\P1",
                                         "ExecState=7"};
    Run(settings, {"C:\\D\\a.txt"});
    ASSERT_EQ(1u, Fake().starts.size());
    EXPECT_EQ("default.exe \"C:\\D\\a.txt\"", Fake().starts[0].commandLine);
    EXPECT_EQ("C:\\Work\\", Fake().starts[0].directory);
    EXPECT_EQ(-1, Fake().starts[0].showState);
}

TEST_F(PatternStageTest, MissingFileIsMatchedByTheTextItWasGiven) {
    std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.doc", "ExecProg=p1.exe $P"};
    EXPECT_EQ(std::vector<std::string>{"p1.exe \"C:\\Nowhere\\x.doc\""},
              Run(settings, {"C:\\Nowhere\\x.doc"}));
}

size_t MaskReads() {
    return static_cast<size_t>(std::count_if(
        Fake().profileReads.begin(), Fake().profileReads.end(),
        [](const std::string& read) { return read.find(" MaskStr") != std::string::npos; }));
}

// While the file is unchanged a pattern's masks are read once for all its
// arguments, up to the mask that ends them; read anew for every argument
// where the platform cannot tell.
TEST_F(PatternStageTest, MasksAreReadOnceWhileTheFileIsUnchanged) {
    const std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.a", "MaskStr2=*.b",
                                               "MaskStr3=*.txt", "ExecProg=p1.exe $P",
                                               "SingleProc=1"};
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back("C:\\N\\f" + std::to_string(i) + (i % 2 == 0 ? ".txt" : ".c"));
    }
    Run(settings, files);
    // MaskStr1 of the settings' presence test; Pattern1's four masks in each
    // of its two passes (the list, then a pass over the files left); the
    // MaskStr1 of Pattern2, which ends the patterns.
    EXPECT_EQ(1u + 2 * 4 + 1, MaskReads());
    ResetFake();
    SetUp();
    Fake().newChangeCountEveryCall = true;
    Run(settings, files);
    // The same, but in each pass its MaskStr1, then for every argument each
    // mask up to its match (3) or to the end (4).
    EXPECT_EQ(1u + (1 + 20 * 3 + 20 * 4) + (1 + 20 * 4) + 1, MaskReads());
}

struct EditCase {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::string> files;
    FakeEdit edit;
    std::vector<std::string> commands;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class PatternEditTest : public PatternStageTest, public testing::WithParamInterface<EditCase> {};

// An edit of the masks made while the stage walks the arguments is seen by
// the test of the next argument, however the masks were kept.
TEST_P(PatternEditTest, TheNextArgumentMeetsTheEditedMasks) {
    for (bool everyCall : {false, true}) {
        ResetFake();
        SetUp();
        Fake().newChangeCountEveryCall = everyCall;
        Fake().edits.push_back(GetParam().edit);
        EXPECT_EQ(GetParam().commands, Run(GetParam().settings, GetParam().files))
            << GetParam().name << (everyCall ? ", a new count at every call" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternEditTest,
    testing::Values(
        EditCase{"a mask changed",
                 {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P", "SingleProc=1"},
                 {"C:\\N\\x1.txt", "C:\\N\\x2.txt", "C:\\N\\x3.txt"},
                 {"mask Pattern1 2 x2.txt MaskStr1 *.txt 0", kSettings, "Pattern1", "MaskStr1",
                  "*.none"},
                 {"p1.exe \"C:\\N\\x1.txt\" \"C:\\N\\x2.txt\"",
                  "default.exe \"C:\\N\\x3.txt\""}},
        EditCase{"a mask added where the masks ended",
                 {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P", "SingleProc=1"},
                 {"C:\\N\\a.log", "C:\\N\\b.txt", "C:\\N\\c.log"},
                 {"mask Pattern1 1 a.log MaskStr2  -1", kSettings, "Pattern1", "MaskStr2", "*.log"},
                 // a.log, free in the pattern's next pass, meets the new mask there.
                 {"p1.exe \"C:\\N\\b.txt\" \"C:\\N\\c.log\"", "p1.exe \"C:\\N\\a.log\""}},
        EditCase{"a later mask changed",
                 {"[Pattern1]", "MaskStr1=*.a", "MaskStr2=*.txt", "ExecProg=p1.exe $P",
                  "SingleProc=1"},
                 {"C:\\N\\x1.txt", "C:\\N\\x2.log", "C:\\N\\x3.log"},
                 {"mask Pattern1 1 x1.txt MaskStr2 *.txt 0", kSettings, "Pattern1", "MaskStr2",
                  "*.log"},
                 {"p1.exe \"C:\\N\\x1.txt\" \"C:\\N\\x2.log\" \"C:\\N\\x3.log\""}}));

}  // namespace
