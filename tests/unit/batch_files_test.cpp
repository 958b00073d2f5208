// Files for a batch file: which templates name one, which entries the
// command interpreter would change, and a run that refuses those files and
// starts the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/batch_files.h"
#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "shift_jis_text.h"
#include "text/windows_command_line.h"

namespace {

TEST(BatchFiles, TemplatesThatNameABatchFile) {
    ResetFake();
    struct TemplateCase {
        const char* commandTemplate;
        bool batch;
    };
    const TemplateCase cases[] = {
        {"run.bat $P", true},
        {"C:\\Tools\\RUN.CMD $P /x", true},
        {"\"C:\\My Tools\\run.bat\" $P", true},
        {"C:\\My Tools\\run.bat $P", true},      // the start reaches it piece by piece
        {"  run.cmd", true},
        {"run.bat$P", true},
        {"notepad.exe $P", false},
        {"viewer.exe $P run.bat", false},        // after the placeholder: an argument
        {"\"C:\\a.bat\\x.exe\" $P", false},
        {"run.batch $P", false},
        {"$P", false},
        {"", false},
        {"\x83\x5C.bat $P", true},               // a double-byte name
        // cmd.exe itself reads the command line it is given.
        {"cmd.exe /c run.bat $P", true},
        {"CMD /c viewer.exe $P", true},
        {"\"C:\\Windows\\System32\\Cmd.Exe\" /c viewer.exe $P", true},
        {"C:\\Windows\\System32\\cmd /c viewer.exe $P", true},
        {"cmdx.exe $P", false},
        {"xcmd.exe $P", false},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(c.batch, NamesInterpretedProgram(c.commandTemplate)) << c.commandTemplate;
    }
}

// As measured with cmd.exe running a batch file: inside double quotes only %
// is read (%NAME% expanded, a lone % dropped); bare, ^ is dropped, & and |
// end the command, < and > redirect, and , ; = separate parameters.
TEST(BatchFiles, EntriesTheInterpreterWouldChange) {
    ResetFake();
    struct EntryCase {
        const char* entry;
        bool changed;
    };
    const EntryCase cases[] = {
        {"\"C:\\A\\plain name.txt\"", false},
        {"\"C:\\A\\a%PATH%b.txt\"", true},
        {"\"C:\\A\\100%.txt\"", true},
        {"\"C:\\A\\a^b&c|d(e),f;g=h.txt\"", false},  // quoted: only % is read
        {"C:\\A\\a%x%b.txt", true},
        {"C:\\A\\a^b.txt", true},
        {"C:\\A\\a&b.txt", true},
        {"C:\\A\\a|b.txt", true},
        {"C:\\A\\a<b.txt", true},
        {"C:\\A\\a>b.txt", true},
        {"C:\\A\\a,b.txt", true},
        {"C:\\A\\a;b.txt", true},
        {"C:\\A\\a=b.txt", true},
        {"C:\\A\\a(b)!c'd.txt", false},
        {"C:\\A\\\x83\x7C.txt", false},  // a second byte 0x7C is no |
        {"C:\\A\\\x81\x5E.txt", false},  // nor 0x5E a ^
        // cmd.exe knows no \": a quote inside a name ends its quoted stretch
        // (each a written entry of an argument that broke out before).
        {"\"C:\\dl\\a\\\"&C:\\evil.exe&\\\"b.txt\"", true},
        {"\"C:\\dl\\a\\\" & X & \\\"b\"", true},
        {"\"C:\\dl\\a\\\"|X|\\\"b\"", true},
        {"\"C:\\dl\\a^\\\"&X&^\\\"b\"", true},
        {"\"C:\\dl\\a\\\\\\\"&X&\\\"b\"", true},
        {"C:\\dl\\a\"b", true},
        {"\"C:\\dir\\\\\"", false},  // a folder's trailing backslash, doubled
        // A line feed ends the command, a carriage return is dropped.
        {"\"C:\\A\\a\nb.txt\"", true},
        {"\"C:\\A\\a\rb.txt\"", true},
        {"\"C:\\A\\a\tb\x01\x1b\x7f.txt\"", false},
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(c.changed, InterpreterChangesEntry(c.entry)) << c.entry;
    }
}

class BatchRunTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        DispatchBusy = 1;
        for (const char* name : {"a%PATH%b.txt", "ok.txt", "a^b.txt"}) {
            Fake().AddEntry(std::string("C:\\D\\") + name, kPathFile, name);
        }
    }

    std::vector<std::string> Run(const std::vector<std::string>& defaults) {
        std::vector<std::string> lines = {"[Pattern1]", "MaskStr1=*.none", "[Default]"};
        lines.insert(lines.end(), defaults.begin(), defaults.end());
        Fake().AddFile("C:\\Tools\\Pondel.ini", lines);
        std::vector<std::string> args = {"C:\\Tools\\Pondel.exe", "C:\\D\\a%PATH%b.txt",
                                         "C:\\D\\ok.txt", "C:\\D\\a^b.txt"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(&a[0]);
        }
        RunDriver(static_cast<int>(argv.size()), argv.data());
        std::vector<std::string> commands;
        for (const FakeStart& s : Fake().starts) {
            commands.push_back(s.commandLine);
        }
        return commands;
    }
};

TEST_F(BatchRunTest, NamesTheInterpreterWouldChangeAreRefusedAndTheOthersStart) {
    EXPECT_EQ(std::vector<std::string>{"C:\\Tools\\run.bat \"C:\\D\\ok.txt\" \"C:\\D\\a^b.txt\""},
              Run({"ExecProg=C:\\Tools\\run.bat $P", "SingleProc=1"}));
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(Sjis("[C:\\D\\a%PATH%b.txt]\nファイル名に % などコマンド プロンプトが書き換える"
                   "文字があるため、このファイルはバッチ ファイルに渡せません."),
              Fake().dialogs[0].text);
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
}

TEST_F(BatchRunTest, BareEntriesAreReadForTheInterpretersSyntaxToo) {
    EXPECT_EQ(std::vector<std::string>{"run.cmd C:\\D\\ok.txt"},
              Run({"ExecProg=run.cmd $P", "SingleProc=1", "UseDosName=1"}));
    EXPECT_EQ(2u, Fake().dialogs.size());
}

TEST_F(BatchRunTest, EveryNameReachesOtherPrograms) {
    EXPECT_EQ(3u, Run({"ExecProg=viewer.exe $P"}).size());
    EXPECT_TRUE(Fake().dialogs.empty());
}

TEST_F(BatchRunTest, SystemsWithoutTheInterpreterPassEveryName) {
    Fake().naming = kPosixProgramNames;
    EXPECT_EQ(3u, Run({"ExecProg=run.bat $P"}).size());
    EXPECT_TRUE(Fake().dialogs.empty());
}

}  // namespace
