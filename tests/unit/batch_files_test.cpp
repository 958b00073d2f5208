// Files for a batch file or cmd.exe: which commands' programs read their
// command line as cmd.exe does (the program choice's answer), which entries
// cmd.exe would change in the quote state where they stand, and a run that
// refuses those files and starts the others.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dispatch/batch_files.h"
#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "run_pondel.h"
#include "shift_jis_text.h"
#include "text/bounded_text.h"
#include "text/windows_command_line.h"

namespace {

// Pondel in C:\Tools with its batch files and a viewer; files in C:\D.
void AddTools() {
    Fake().everyFileIsAProgram = false;
    Fake().currentDirectory = "C:\\Work";
    for (const char* file :
         {"C:\\Tools\\run.bat", "C:\\Tools\\RUN.CMD", "C:\\Tools\\viewer.exe",
          "C:\\Tools\\run.batch", "C:\\Tools\\\x83\x5C.bat", "C:\\My Tools\\run.bat",
          "C:\\a.bat\\x.exe", "C:\\Windows\\System32\\cmd.exe",
          "C:\\Windows\\System32\\notepad.exe",
          "C:\\cmd tools\\probe.exe", "C:\\D\\go.bat", "C:\\D\\r%x%.bat", "C:\\Tools\\cmdx.exe",
          "C:\\Tools\\xcmd.exe", "C:\\a%x%b\\run.bat"}) {
        Fake().AddEntry(file, kPathFile, "");
    }
}

bool Refused(const char* commandTemplate, const char* list, const char* entry) {
    ListCommand command;
    CopyText(command.commandTemplate, sizeof(command.commandTemplate), commandTemplate);
    command.programPath = "C:\\Tools\\Pondel.exe";
    command.choiceKept = false;
    return InterpreterRefusesListEntry(&command, list, entry);
}

// The refusal follows the program that starts: a batch file or cmd.exe,
// however the template names it, also where the file list itself is the
// command; never a program that is neither, whatever its name holds.
TEST(BatchFiles, TheProgramThatStartsDecides) {
    ResetFake();
    AddTools();
    const char kChanged[] = "\"C:\\D\\a%x%b.txt\"";
    struct TemplateCase {
        const char* commandTemplate;
        const char* list;   // the entries before
        const char* entry;  // the entry judged
        bool refused;
    };
    const TemplateCase cases[] = {
        {"run.bat $P", "", kChanged, true},
        {"C:\\Tools\\RUN.CMD $P /x", "", kChanged, true},
        {"\"C:\\My Tools\\run.bat\" $P", "", kChanged, true},
        {"C:\\My Tools\\run.bat $P", "", kChanged, true},  // the start reaches it piece by piece
        {"  run.cmd", "\"C:\\D\\ok.txt\"", kChanged, true},
        {"\x83\x5C.bat $P", "", kChanged, true},  // a double-byte name
        {"notepad.exe $P", "", kChanged, false},
        {"viewer.exe $P run.bat", "", kChanged, false},  // after the placeholder: an argument
        {"\"C:\\a.bat\\x.exe\" $P", "", kChanged, false},
        {"run.batch $P", "", kChanged, false},
        {"cmdx.exe $P", "", kChanged, false},
        {"xcmd.exe $P", "", kChanged, false},
        // "C:\cmd" is no file: the piece that starts is cmd tools\probe.exe.
        {"C:\\cmd tools\\probe.exe $P", "", kChanged, false},
        // Nothing starts where the token runs into the list.
        {"run.bat$P", "", kChanged, false},
        // cmd.exe itself reads the command line it is given.
        {"cmd.exe /c run.bat $P", "", kChanged, true},
        {"CMD /c viewer.exe $P", "", kChanged, true},
        {"\"C:\\Windows\\System32\\Cmd.Exe\" /c viewer.exe $P", "", kChanged, true},
        {"C:\\Windows\\System32\\cmd /c viewer.exe $P", "", kChanged, true},
        // The file list as the command: its first file is the program.
        {"", "\"C:\\D\\go.bat\"", kChanged, true},
        {"$P", "\"C:\\D\\go.bat\"", kChanged, true},
        {"$P", "\"C:\\D\\go.bat\"", "\"C:\\D\\ok.txt\"", false},
        {"$P", "", "\"C:\\D\\go.bat\"", false},
        {"$P", "\"C:\\Tools\\viewer.exe\"", kChanged, false},
        // The program's own path: cmd.exe would start another batch file.
        {"$P", "", "\"C:\\D\\r%x%.bat\"", true},
        {"", "", "\"C:\\D\\r%x%.bat\"", true},
        // ... which refuses the start, not each file (the launcher's).
        {"C:\\a%x%b\\run.bat $P", "", "\"C:\\D\\ok.txt\"", false},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(c.refused, Refused(c.commandTemplate, c.list, c.entry))
            << c.commandTemplate << " | " << c.list << " | " << c.entry;
    }
    Fake().naming = kPosixProgramNames;
    EXPECT_FALSE(Refused("run.bat $P", "", kChanged));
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
        const std::string line = std::string("\"C:\\Tools\\run.bat\" ") + c.entry;
        const size_t at = line.size() - std::strlen(c.entry);
        EXPECT_EQ(c.changed, InterpreterReadsText(line.c_str(), BatchFileReading(at - 1), at,
                                                  line.size()))
            << c.entry;
    }
}

// An entry is judged in the quote state where it stands in the command line
// cmd.exe reads: a template that quotes $P leaves a quoted entry's text
// outside quotes; cmd.exe takes off its command's first and last quote.
TEST(BatchFiles, EntriesAreJudgedWhereTheyStand) {
    ResetFake();
    AddTools();
    struct PlaceCase {
        const char* commandTemplate;
        const char* entry;
        bool refused;
    };
    const char kAmpersands[] = "\"C:\\D\\r&inj&.txt\"";
    const char kPlain[] = "\"C:\\D\\plain.txt\"";
    const PlaceCase cases[] = {
        {"run.bat $P", kAmpersands, false},
        {"run.bat \"$P\"", kAmpersands, true},
        {"run.bat \"$P\"", kPlain, false},
        {"run.bat \"$P\"", "\"C:\\D\\a b.txt\"", true},  // the blank splits a parameter
        {"run.bat \"x\" $P", kAmpersands, false},
        {"run.bat \"x $P", kAmpersands, true},
        {"run.bat ^\"$P", kAmpersands, false},  // an escaped quote opens nothing
        {"run.bat \"a^\" $P", kAmpersands, false},  // inside quotes ^ is a byte
        {"cmd /c run.bat $P", kAmpersands, false},
        {"cmd /c run.bat \"$P\"", kAmpersands, true},
        {"cmd /c \"run.bat $P\"", kAmpersands, false},  // the outer quotes come off
        {"cmd /c \"run.bat\" $P", kAmpersands, true},  // the entry's closing quote comes off
        {"cmd /s /c \"run.bat \"$P\"\"", kAmpersands, true},
        {"cmd /c (run.bat $P)", kAmpersands, false},
        {"cmd /c (run.bat $P)", "C:\\D\\A).TXT", true},  // a ) ends the group
        {"cmd /c run.bat $P)", "C:\\D\\A).TXT", false},
        {"cmd /c (run.bat $P)", "C:\\D\\A(B.TXT", false},
        {"cmd /v:on /c run.bat $P", "\"C:\\D\\a!x!.txt\"", true},
        {"cmd /V:ON /v:off /c run.bat $P", "\"C:\\D\\a!x!.txt\"", false},
        {"cmd /c run.bat $P", "\"C:\\D\\a!x!.txt\"", false},
        {"viewer.exe \"$P\"", kAmpersands, false},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(c.refused, Refused(c.commandTemplate, "", c.entry))
            << c.commandTemplate << " | " << c.entry;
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

    std::vector<std::string> Run(const std::vector<std::string>& defaults,
                                 std::vector<std::string> args = {"C:\\D\\a%PATH%b.txt",
                                                                  "C:\\D\\ok.txt",
                                                                  "C:\\D\\a^b.txt"}) {
        std::vector<std::string> lines = {"[Pattern1]", "MaskStr1=*.none", "[Default]"};
        lines.insert(lines.end(), defaults.begin(), defaults.end());
        Fake().AddFile("C:\\Tools\\Pondel.ini", lines);
        RunPondel("C:\\Tools\\Pondel.exe", args);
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

// The list itself as the command: its first file, a batch file, is the
// program, and gets no name that cmd.exe would change; nor does a batch
// file whose own name cmd.exe would change run.
TEST_F(BatchRunTest, TheListAsTheCommandStartsABatchFileThatGetsNoChangedName) {
    Fake().AddEntry("C:\\D\\go.bat", kPathFile, "go.bat");
    Fake().AddEntry("C:\\D\\r%PATH%.bat", kPathFile, "r%PATH%.bat");
    for (const char* execProg : {"ExecProg=", "ExecProg=$P"}) {
        Fake().dialogs.clear();
        Fake().starts.clear();
        EXPECT_EQ(std::vector<std::string>{"\"C:\\D\\go.bat\" \"C:\\D\\ok.txt\""},
                  Run({execProg, "SingleProc=1"},
                      {"C:\\D\\r%PATH%.bat", "C:\\D\\go.bat", "C:\\D\\a%PATH%b.txt",
                       "C:\\D\\ok.txt"}))
            << execProg;
        ASSERT_EQ(2u, Fake().dialogs.size()) << execProg;
        EXPECT_EQ(0u, Fake().dialogs[0].text.find("[C:\\D\\r%PATH%.bat]")) << execProg;
        EXPECT_EQ(0u, Fake().dialogs[1].text.find("[C:\\D\\a%PATH%b.txt]")) << execProg;
    }
}

// A batch file whose own path cmd.exe would change never runs: the start
// fails, and no file is refused on its account.
TEST_F(BatchRunTest, ABatchFileWhosePathCmdWouldChangeDoesNotStart) {
    Fake().everyFileIsAProgram = false;
    Fake().AddEntry("C:\\a%PATH%b\\run.bat", kPathFile, "run.bat");
    Fake().answers = {kAnswerCancel};
    Run({"ExecProg=C:\\a%PATH%b\\run.bat $P", "SingleProc=1"}, {"C:\\D\\ok.txt"});
    ASSERT_EQ(1u, Fake().starts.size());
    EXPECT_EQ(kInterpreterWouldChangeProgram, Fake().starts[0].found);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(kStopOkCancel, Fake().dialogs[0].kind);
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
