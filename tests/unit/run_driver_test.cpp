// The run driver: the argument table, and DispatchBusy cleared on every path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "shift_jis_text.h"

namespace {

class RunDriverTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        DispatchBusy = 1;
    }

    void Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "C:\\Tools\\Pondel.exe");
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(&a[0]);
        }
        RunDriver(static_cast<int>(argv.size()), argv.data());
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
    Run({"a.txt"});
    EXPECT_EQ(0, DispatchBusy);
    EXPECT_EQ(1, Fake().argStatesAllocated);
    EXPECT_EQ(1, Fake().argStatesReleased);
    EXPECT_TRUE(Fake().writes.empty());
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

}  // namespace
