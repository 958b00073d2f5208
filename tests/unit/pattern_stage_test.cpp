// The pattern stage on the fake platform: which pattern takes which file, in
// which order, and what is left to [Default].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "fake_platform.h"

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
                                 std::vector<std::string> files) {
        settings.insert(settings.end(), {"[Default]", "ExecProg=default.exe $P"});
        Fake().AddFile(kSettings, settings);
        files.insert(files.begin(), "C:\\Tools\\Pondel.exe");
        std::vector<char*> argv;
        for (std::string& f : files) {
            argv.push_back(&f[0]);
        }
        RunDriver(static_cast<int>(argv.size()), argv.data());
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

class PatternTableTest : public PatternStageTest, public testing::WithParamInterface<StageCase> {};

TEST_P(PatternTableTest, EachPatternTakesItsFilesInArgumentOrder) {
    EXPECT_EQ(GetParam().commands, Run(GetParam().settings, kFiles)) << GetParam().name;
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

}  // namespace
