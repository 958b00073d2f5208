// The run driver: the argument table, and DispatchBusy cleared on every path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "dispatch/started_environment.h"
#include "fake_platform.h"
#include "run_pondel.h"
#include "shift_jis_text.h"
#include "text/texts.h"

namespace {

// Runs the whole driver against the fake platform and checks what it leaves behind: the returned
// outcome, the dialogs, the programs started, the table's release and DispatchBusy. A test scripts
// the shared Fake() with settings files, failures or answers, calls Run, then reads the same
// object to see what happened. Whatever a test scripts must therefore be in place before Run.
class RunDriverTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        // Nonzero before the run, so the 0 expected afterwards shows that the driver cleared it;
        // starting from 0, a path that forgot to would still pass.
        DispatchBusy = 1;
    }

    RunOutcome Run(const std::vector<std::string>& arguments) {
        // The settings files added below stand beside this path under the same stem, and the
        // no-memory dialog expects it as caption, so they change together.
        return RunPondel("C:\\Tools\\Pondel.exe", arguments);
    }
};

TEST_F(RunDriverTest, NoMemoryForTheTableShowsTheMessageAndEnds) {
    Fake().failAllocation = 1;
    Run({"a.txt"});
    EXPECT_EQ(0, DispatchBusy);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(Sjis("実行に必要なメモリが確保できませんでした。"), Fake().dialogs[0].text);
    EXPECT_EQ("C:\\Tools\\Pondel.exe", Fake().dialogs[0].caption);
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
    EXPECT_EQ(FakeMainWindow(), Fake().dialogs[0].owner);
    EXPECT_TRUE(Fake().writes.empty());
}

TEST_F(RunDriverTest, DeclinedSettingsReleaseTheTableAndClearBusy) {
    // With no settings file and no scripted answer, this relies on the fake's default answer
    // declining to create one.
    Run({"a.txt"});
    EXPECT_EQ(0, DispatchBusy);
    EXPECT_EQ(1, Fake().argStatesAllocated);
    EXPECT_EQ(1, Fake().argStatesReleased);
    EXPECT_TRUE(Fake().writes.empty());
}

// Best fit would have made "a¥b" the folder "a\b": its settings and its
// programs are another folder's, so nothing is read or started.
TEST_F(RunDriverTest, OwnPathTheCodePageCannotHoldStartsNothing) {
    // Index 0 is the program's own path. The literal is split before the b because b is a hex
    // digit and would be read as part of the \xA5 escape.
    Fake().lostNames = {{0, "C:\\a\xC2\xA5" "b\\Pondel.exe"}};
    // Settings matching the file exist beside the path in argv, so the empty profileReads and
    // starts below come from the refusal, not from a missing file.
    Fake().AddFile("C:\\Tools\\Pondel.ini", {"[Pattern1]", "MaskStr1=*.*"});
    EXPECT_EQ(kRunIncomplete, Run({"a.txt"}));
    EXPECT_EQ(0, DispatchBusy);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ("[C:\\a\xC2\xA5" "b\\Pondel.exe" +
                  Sjis("]\nPondel 自身のパスにシステムのコード ページで表せない文字があるため、"
                       "設定ファイルを見つけられず、何も起動しません. pondel-utf8.exe ならこのフォルダー"
                       "から動きます."),
              Fake().dialogs[0].text);
    EXPECT_TRUE(Fake().profileReads.empty());
    EXPECT_TRUE(Fake().starts.empty());
}

// What a Pondel starts carries the mark of a Pondel's start in its
// environment (POSIX); added once, whatever names begin like it, and kept
// where it is there already. A Pondel started with the mark starts nothing.
TEST_F(RunDriverTest, TheMarkOfAPondelsStart) {
    const std::string kMark = "PONDEL_STARTED_BY_PONDEL=1";
    struct MarkCase {
        std::vector<std::string> environment;
        std::vector<std::string> marked;
    };
    // Only an entry with the exact name followed by '=' counts as the mark: the bare name without
    // '=' still gets kMark appended, while an empty value after '=' leaves the list as it was.
    const MarkCase cases[] = {
        {{}, {kMark}},
        {{"HOME=/home/u"}, {"HOME=/home/u", kMark}},
        {{"PONDEL_STARTED_BY_PONDEL_OLD=x", "PONDEL_STARTED_BY_PONDELS=y"},
         {"PONDEL_STARTED_BY_PONDEL_OLD=x", "PONDEL_STARTED_BY_PONDELS=y", kMark}},
        {{"PONDEL_STARTED_BY_PONDEL", "A=1"}, {"PONDEL_STARTED_BY_PONDEL", "A=1", kMark}},
        {{"A=1", "PONDEL_STARTED_BY_PONDEL="}, {"A=1", "PONDEL_STARTED_BY_PONDEL="}},
    };
    for (const MarkCase& c : cases) {
        // A copy, because the environment takes writable char pointers and the case is const; it
        // must outlive the reading of marked.
        std::vector<std::string> texts = c.environment;
        std::vector<char*> environment;
        for (std::string& text : texts) {
            environment.push_back(&text[0]);
        }
        environment.push_back(nullptr);
        char** marked = EnvironmentWithMark(environment.data());
        ASSERT_NE(nullptr, marked);
        std::vector<std::string> got;
        for (char** entry = marked; *entry != nullptr; ++entry) {
            got.push_back(*entry);
        }
        // Frees the array alone, not the entries one by one; got already holds copies.
        std::free(marked);
        EXPECT_EQ(c.marked, got);
    }

    Fake().naming = kPosixProgramNames;
    Fake().AddFile("C:\\Tools\\Pondel.ini", {"[Pattern1]", "MaskStr1=*.*", "[Pondel]",
                                             "FormVisible=0"});
    Fake().environment = {{"PONDEL_STARTED_BY_PONDEL", "1"}};
    EXPECT_EQ(kRunIncomplete, Run({"a.txt"}));
    EXPECT_EQ(0, DispatchBusy);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(ProgramText(kTextStartedByPondel).bytes, Fake().dialogs[0].text);
    EXPECT_TRUE(Fake().starts.empty());
}

TEST_F(RunDriverTest, CompletedRunReleasesTheTableAndClearsBusy) {
    Fake().AddFile("C:\\Tools\\Pondel.ini", {"[Pattern1]", "MaskStr1=*.*", "[Pondel]",
                                             "FormVisible=0", "IniEdit=notepad.exe x.ini"});
    Run({});
    EXPECT_EQ(0, DispatchBusy);
    EXPECT_EQ(1, Fake().argStatesReleased);
    EXPECT_EQ(1u, Fake().starts.size());
    EXPECT_TRUE(Fake().dialogs.empty());
}

// The outcome is the program's exit status: complete only when every file
// went to a command that started (with no file: the editor started).
TEST_F(RunDriverTest, TheOutcomeTellsWhetherEveryFileWasPassedOn) {
    struct OutcomeCase {
        const char* name;
        std::vector<std::string> settings;  // none: the file is missing
        std::vector<std::string> arguments;
        // Taken in order, one per start: {true, false} fails the second. With none scripted,
        // starts succeed.
        std::deque<bool> startResults;
        std::deque<MessageAnswer> answers;
        RunOutcome outcome;
    };
    const std::vector<std::string> present = {"[Pattern1]", "MaskStr1=*.txt", "[Pondel]",
                                              "FormVisible=0", "IniEdit=notepad.exe x.ini"};
    const std::string tooLong(1100, 'x');
    // b.bmp does not match *.txt, yet the first row expects kRunComplete, so an unmatched file
    // must be passed on too. In the fourth row the editor starts after the failure, but the
    // outcome stays incomplete because a.txt reached no command.
    const OutcomeCase cases[] = {
        {"all started", present, {"a.txt", "b.bmp"}, {}, {}, kRunComplete},
        {"the editor started", present, {}, {}, {}, kRunComplete},
        {"a start failed", present, {"a.txt", "b.bmp"}, {true, false}, {}, kRunIncomplete},
        {"a failed start, then the editor", present, {"a.txt"}, {false}, {kAnswerOk},
         kRunIncomplete},
        {"the editor failed", present, {}, {false}, {}, kRunIncomplete},
        {"no editor: the usage notice", {"[Pattern1]", "MaskStr1=*.txt"}, {}, {}, {},
         kRunIncomplete},
        {"a file not passed on", present, {"a.txt", tooLong}, {}, {}, kRunIncomplete},
        {"the settings declined", {}, {"a.txt"}, {}, {kAnswerNo}, kRunIncomplete},
        {"the settings made", {}, {"a.txt"}, {}, {kAnswerYes}, kRunComplete},
    };
    for (const OutcomeCase& c : cases) {
        // SetUp runs once for the test, not per row; without this, files and unused answers would
        // leak into the next row.
        ResetFake();
        if (!c.settings.empty()) {
            Fake().AddFile("C:\\Tools\\Pondel.ini", c.settings);
        }
        Fake().startResults = c.startResults;
        Fake().answers = c.answers;
        EXPECT_EQ(c.outcome, Run(c.arguments)) << c.name;
    }
    ResetFake();
    Fake().failAllocation = 1;
    EXPECT_EQ(kRunIncomplete, Run({"a.txt"}));
    ResetFake();
    // Index 1 is the first argument. b.txt still starts, hence one start below, but the lost name
    // alone makes the outcome incomplete.
    Fake().lostNames = {{1, "caf\xC3\xA9.txt"}};
    Fake().AddFile("C:\\Tools\\Pondel.ini", present);
    EXPECT_EQ(kRunIncomplete, Run({"caf?.txt", "b.txt"}));
    EXPECT_EQ(1u, Fake().starts.size());
}

}  // namespace
