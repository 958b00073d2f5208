// The default stage and the launcher end to end on the fake platform: which
// commands start, in which order, where, and what the user is told.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "run_pondel.h"
#include "shift_jis_text.h"
#include "text/fixed_texts.h"

namespace {

// RunPondel gets this as the program's own path, and the tests expect it back as the caption of
// notices. With no "//c" option the settings are sought in the same folder under the same stem
// with .ini, so kSettings has to change along with it.
const char kProgram[] = "C:\\Tools\\Pondel.exe";
const char kSettings[] = "C:\\Tools\\Pondel.ini";

// A test describes the machine through Fake(), starts the whole program with Run, and then reads
// back what the fake recorded: starts, dialogs and the current directory. Expectations therefore
// come after Run, and whatever the run is to meet has to be set before it.
class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        // Set to a nonzero value so that the check in Run proves something: from 0 it would pass
        // even if the run left the flag untouched.
        DispatchBusy = 1;
        Fake().AddEntry("C:\\A\\x.txt", kPathFile, "x.txt");
        Fake().AddEntry("C:\\A\\y.txt", kPathFile, "y.txt");
    }

    // Settings: [Pattern1] matches nothing yet, then the given lines.
    void Settings(std::vector<std::string> lines) {
        // The given lines land after IniEdit, still inside [Pondel], so a test may pass keys of
        // that section first ("Debug=1") and open its own sections after them. The mask must not
        // be empty, or the settings count as missing and the user is asked whether to create them.
        lines.insert(lines.begin(), {"[Pattern1]", "MaskStr1=*.none", "[Pondel]",
                                     "IniEdit=notepad.exe \"C:\\Tools\\Pondel.ini\""});
        Fake().AddFile(kSettings, lines);
    }

    // Runs the program and checks that it left DispatchBusy at 0. The check is an EXPECT because
    // gtest's ASSERT macros return without a value and so cannot stand in a function that returns
    // one.
    RunOutcome Run(const std::vector<std::string>& arguments) {
        const RunOutcome outcome = RunPondel(kProgram, arguments);
        EXPECT_EQ(0, DispatchBusy);
        return outcome;
    }

    // Gives the command lines in the order they were tried. A start that failed is listed too, as
    // FailedStartAnsweredOkStartsTheEditor shows with missing.exe.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const FakeStart& s : Fake().starts) {
            commands.push_back(s.commandLine);
        }
        return commands;
    }
};

TEST_F(LauncherTest, OneCommandPerFileWithSingleProc0) {
    // $P stands for the list of names. With SingleProc=0 the list holds one name, so two files
    // give two commands in the order of the arguments.
    Settings({"[Default]", "ExecProg=probe.exe $P", "SingleProc=0"});
    Run({"C:\\A\\x.txt", "C:\\A\\y.txt"});
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. A list of one element has no such comma and does without them.
    EXPECT_EQ((std::vector<std::string>{"probe.exe \"C:\\A\\x.txt\"", "probe.exe \"C:\\A\\y.txt\""}),
              Commands());
}

TEST_F(LauncherTest, AllFilesInOneCommandWithSingleProc1) {
    Settings({"[Default]", "ExecProg=probe.exe $P", "SingleProc=1"});
    Run({"C:\\A\\x.txt", "C:\\A\\y.txt"});
    // Both names are quoted separately and parted by one space, after a single probe.exe.
    EXPECT_EQ(std::vector<std::string>{"probe.exe \"C:\\A\\x.txt\" \"C:\\A\\y.txt\""}, Commands());
    EXPECT_TRUE(Fake().dialogs.empty());
}

TEST_F(LauncherTest, TemplateFallsBackToTheBuiltInDefault) {
    // There is no [Default] section here, so ExecProg is absent rather than empty, and the
    // built-in "notepad.exe $P" applies. The next test covers the key that is present but empty,
    // which must not fall back.
    Settings({});
    Run({"C:\\A\\x.txt"});
    EXPECT_EQ(std::vector<std::string>{"notepad.exe \"C:\\A\\x.txt\""}, Commands());
}

TEST_F(LauncherTest, DefaultTemplateWrittenEmptyStartsTheListAlone) {
    Settings({"[Default]", "ExecProg="});  // written empty: the list alone
    Run({"C:\\A\\x.txt"});
    EXPECT_EQ(std::vector<std::string>{"\"C:\\A\\x.txt\""}, Commands());
}

TEST_F(LauncherTest, NoFileStartsTheEditorWithTheSettingsPath) {
    Settings({});
    Run({});
    // IniEdit has the path in quotes, yet the command has none: the editor's argument is written
    // anew and quoted where it needs it, here not, as it has no space. Names put in for $P are
    // quoted even without a space.
    EXPECT_EQ(std::vector<std::string>{"notepad.exe C:\\Tools\\Pondel.ini"}, Commands());
}

// The counterpart with a space in the path, where the quotes stay. It also shows that the editor
// takes its show state from a section of its own, [IniEdit], although its command stands in
// [Pondel].
TEST_F(LauncherTest, EditorGetsASettingsPathWithSpacesAsOneArgument) {
    Fake().AddFile("C:\\My Tools\\p.ini",
                   {"[Pattern1]", "MaskStr1=*.x", "[Pondel]",
                    "IniEdit=notepad.exe \"C:\\My Tools\\p.ini\"", "[IniEdit]", "ExecState=3"});
    Run({"//cC:\\My Tools\\p.ini"});
    ASSERT_EQ(1u, Fake().starts.size());
    EXPECT_EQ("notepad.exe \"C:\\My Tools\\p.ini\"", Fake().starts[0].commandLine);
    EXPECT_EQ(3, Fake().starts[0].showState);
}

// The editor's file must reach it as exactly one argument. Where no such writing exists, the run
// shows one notice naming the file and starts nothing.
TEST_F(LauncherTest, EditorFileWithoutAWritingAsOneArgumentIsReportedNotStarted) {
    struct EditorCase {
        std::string iniEdit;
        std::string file;    // the file token the message names
        std::string reason;  // the message's reason
    };
    // The file token is 607 bytes long and would fit as it stands. It ends in 601 backslashes, and
    // doubling them before the closing quote makes at least 1208 bytes, over the limit of 1023
    // that the message names.
    const std::string backslashes(600, '\\');  // doubled before the closing quote
    const std::string tooLong =
        Sjis("]\nパスが長すぎるため、このファイルは起動するコマンドに渡せません (1023 バイトまで).");
    const std::string halfCharacter =
        Sjis("]\nファイル名が 2 バイト文字の途中で終わっているため、このファイルは起動するコマンド"
             "に1 つの引数として渡せません.");
    // In the last two rows 0x81 is the first byte of a two-byte Shift_JIS character with no second
    // byte. A quote written after it would be taken as that second byte and would no longer close
    // the argument. The third row has no space and needs no quotes, but is refused as well.
    const EditorCase cases[] = {
        {"notepad.exe \"C:\\A B\\" + backslashes + "\"", "C:\\A B\\" + backslashes, tooLong},
        {"notepad.exe \"C:\\A B\x81", "C:\\A B\x81", halfCharacter},
        {"notepad.exe C:\\A\x81", "C:\\A\x81", halfCharacter},
    };
    for (const EditorCase& c : cases) {
        // SetUp runs once per test and not once per row, so each row clears the starts and dialogs
        // of the one before it.
        ResetFake();
        Fake().AddFile(kSettings,
                       {"[Pattern1]", "MaskStr1=*.none", "[Pondel]", "IniEdit=" + c.iniEdit});
        Run({});
        EXPECT_TRUE(Fake().starts.empty()) << c.iniEdit;
        // An ASSERT, since the next lines index the first dialog and must not run when there is
        // none.
        ASSERT_EQ(1u, Fake().dialogs.size()) << c.iniEdit;
        EXPECT_EQ("[" + c.file + c.reason, Fake().dialogs[0].text);
        EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
    }
}

TEST_F(LauncherTest, NoFileAndNoEditorShowsTheUsageNotice) {
    // Written without Settings(), which would put in an IniEdit. With neither a file nor an editor
    // to start, the usage notice is all the user gets.
    Fake().AddFile(kSettings, {"[Pattern1]", "MaskStr1=*.none"});
    Run({});
    EXPECT_TRUE(Fake().starts.empty());
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ("=== Pondel Ver.0.21 (C) 2026 Pondel developers ===\n" +
                  Sjis("    ファイル名を引き数に指定して起動して下さい."),
              Fake().dialogs[0].text);
    EXPECT_EQ(kProgram, Fake().dialogs[0].caption);
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
}

TEST_F(LauncherTest, FailedStartAnsweredOkStartsTheEditor) {
    Settings({"[Default]", "ExecProg=missing.exe $P"});
    // One result per start, in order: missing.exe fails for x.txt, the editor starts, and
    // missing.exe starts for y.txt.
    Fake().startResults = {0, 1, 1};
    Fake().answers = {kAnswerOk};
    Run({"C:\\A\\x.txt", "C:\\A\\y.txt"});
    // The editor comes between the two files, right after the failure it answers. x.txt is not
    // tried again once the editor has started, and the run goes on to y.txt.
    EXPECT_EQ((std::vector<std::string>{"missing.exe \"C:\\A\\x.txt\"",
                                        "notepad.exe C:\\Tools\\Pondel.ini",
                                        "missing.exe \"C:\\A\\y.txt\""}),
              Commands());
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ("[missing.exe \"C:\\A\\x.txt\"]\n" +
                  Sjis("プロセスの起動に失敗しました. 設定ファイルを編集しますか?"),
              Fake().dialogs[0].text);
    EXPECT_EQ(kStopOkCancel, Fake().dialogs[0].kind);
    EXPECT_EQ(kProgram, Fake().dialogs[0].caption);
}

TEST_F(LauncherTest, FailedStartAnsweredCancelGoesOn) {
    Settings({"[Default]", "ExecProg=missing.exe $P"});
    Fake().startResults = {0, 1};
    // Cancel declines only the editor. The remaining file is still started, so there are two
    // starts and not three.
    Fake().answers = {kAnswerCancel};
    Run({"C:\\A\\x.txt", "C:\\A\\y.txt"});
    EXPECT_EQ((std::vector<std::string>{"missing.exe \"C:\\A\\x.txt\"",
                                        "missing.exe \"C:\\A\\y.txt\""}),
              Commands());
}

TEST_F(LauncherTest, EditorFailingAgainIsOfferedAgain) {
    Settings({"[Default]", "ExecProg=missing.exe $P"});
    // missing.exe fails, the editor fails, and the editor succeeds at the second try. That makes
    // three starts and two questions, as a failed editor is treated like any other failed command.
    Fake().startResults = {0, 0, 1};
    Fake().answers = {kAnswerOk, kAnswerOk};
    Run({"C:\\A\\x.txt"});
    EXPECT_EQ(3u, Fake().starts.size());
    EXPECT_EQ(2u, Fake().dialogs.size());
    // Only a lower bound, one message for each of the three starts, so that the test does not fix
    // the exact number pumped.
    EXPECT_GE(Fake().messagesPumped, 3);
}

TEST_F(LauncherTest, DebugShowsEveryCommandBeforeItStarts) {
    // Debug=1 comes before the first section header and so belongs to [Pondel].
    Settings({"Debug=1", "[Default]", "ExecProg=missing.exe $P"});
    Fake().startResults = {0, 1};
    // One answer for each of the three dialogs: the notice before missing.exe, the question after
    // it fails, and the notice before the editor. The second answer is the one that brings up the
    // editor.
    Fake().answers = {kAnswerOk, kAnswerOk, kAnswerOk};
    Run({"C:\\A\\x.txt"});
    ASSERT_EQ(3u, Fake().dialogs.size());
    EXPECT_EQ("Inifile:C:\\Tools\\Pondel.ini. Section:Default\r\nmissing.exe \"C:\\A\\x.txt\"",
              Fake().dialogs[0].text);
    EXPECT_EQ("run status", Fake().dialogs[0].caption);
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
    EXPECT_EQ(kStopOkCancel, Fake().dialogs[1].kind);
    // The section shown for the editor is IniEdit, the one its start options come from, not
    // [Pondel], where its command is written.
    EXPECT_EQ("Inifile:C:\\Tools\\Pondel.ini. Section:IniEdit\r\nnotepad.exe C:\\Tools\\Pondel.ini",
              Fake().dialogs[2].text);
}

// One row of the table below. The test starts two files, so both expectation lists need two
// elements: the first for C:\A\x.txt, the second for C:\B\z.txt.
struct DirectoryCase {
    std::vector<std::string> defaults;     // lines of [Default] after its ExecProg
    std::vector<std::string> directories;  // current directory at each start
    std::vector<int32_t> showStates;
};

class LauncherDirectoryTest : public LauncherTest,
                              public testing::WithParamInterface<DirectoryCase> {};

TEST_P(LauncherDirectoryTest, StartsWhereExecPathSaysWithExecState) {
    const DirectoryCase& c = GetParam();
    // A second folder is needed to tell a directory taken from each file from one that is the same
    // for both.
    Fake().AddEntry("C:\\B\\z.txt", kPathFile, "z.txt");
    std::vector<std::string> lines = {"[Default]", "ExecProg=probe.exe $P"};
    lines.insert(lines.end(), c.defaults.begin(), c.defaults.end());
    Settings(lines);
    Run({"C:\\A\\x.txt", "C:\\B\\z.txt"});
    // The loop below indexes starts[0] and starts[1], so a wrong count has to end the test here.
    ASSERT_EQ(2u, Fake().starts.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(c.directories[i], Fake().starts[i].directory);
        EXPECT_EQ(c.showStates[i], Fake().starts[i].showState);
    }
}

// Without ExecPath a command starts in the starting folder, C:\Work\, and without ExecState its
// show state is -1. An ExecPath beginning with $P gives the file's own folder, and the "\sub"
// after it has no effect. 65543 is 65536 + 7 and has to come through whole: cut to 16 bits it
// would be 7.
INSTANTIATE_TEST_SUITE_P(
    Table, LauncherDirectoryTest,
    testing::Values(
        DirectoryCase{{}, {"C:\\Work\\", "C:\\Work\\"}, {-1, -1}},
        DirectoryCase{{"ExecPath=D:\\Fixed", "ExecState=2"}, {"D:\\Fixed", "D:\\Fixed"}, {2, 2}},
        DirectoryCase{{"ExecPath=$P"}, {"C:\\A\\", "C:\\B\\"}, {-1, -1}},
        DirectoryCase{{"ExecPath=$P\\sub", "UseDosName=1"}, {"C:\\A\\", "C:\\B\\"}, {-1, -1}},
        DirectoryCase{{"ExecState=65543"}, {"C:\\Work\\", "C:\\Work\\"}, {65543, 65543}}));

// Whatever folder a command changed to, the next one (a later file's, the
// settings editor after a failed start) starts from the folder Pondel
// started in.
TEST_F(LauncherTest, EachCommandStartsFromTheStartingDirectory) {
    // z.log matches [Pattern1] and changes to its own folder. x.txt matches no pattern and falls
    // to [Default], which has no ExecPath, so the return to the starting folder can be seen.
    Fake().AddFile(kSettings, {"[Pattern1]", "MaskStr1=*.log", "ExecProg=probe.exe $P",
                               "ExecPath=$P", "[Pondel]",
                               "IniEdit=notepad.exe C:\\Tools\\Pondel.ini", "[Default]",
                               "ExecProg=missing.exe $P"});
    Fake().AddEntry("C:\\B\\z.log", kPathFile, "z.log");
    // The pattern's command starts, missing.exe fails, and the editor then starts, which gives the
    // three directories checked below.
    Fake().startResults = {1, 0, 1};
    Fake().answers = {kAnswerOk};
    Run({"C:\\B\\z.log", "C:\\A\\x.txt"});
    ASSERT_EQ(3u, Fake().starts.size());
    EXPECT_EQ("C:\\B\\", Fake().starts[0].directory);
    EXPECT_EQ("C:\\Work\\", Fake().starts[1].directory);
    EXPECT_EQ("C:\\Work\\", Fake().starts[2].directory);
    // The run also ends where it began, not just each start.
    EXPECT_EQ("C:\\Work\\", Fake().currentDirectory);
}

// The section in use decides: a pattern without ExecProg runs [Default]'s
// command in [Default]'s folder, so its relative names are written whole, as
// for a pattern with a folder of its own; a pattern that changes no folder
// gets them as they were given. Each full path is made from the starting
// folder, whatever folder the command before it started in.
TEST_F(LauncherTest, RelativeNamesAreWrittenWholeWhereTheCommandChangesFolder) {
    Fake().AddFile(kSettings, {"[Pattern1]", "MaskStr1=*.log", "ExecProg=", "[Pattern2]",
                               "MaskStr1=*.md", "ExecProg=p2.exe $P", "ExecPath=D:\\Fixed",
                               "[Pattern3]", "MaskStr1=*.ini", "ExecProg=p3.exe $P", "[Pondel]",
                               "IniEdit=notepad.exe x.ini", "[Default]", "ExecProg=probe.exe $P",
                               "ExecPath=$P"});
    // The two names with ".." show that a full path is the starting folder put in front of the
    // name as given: "..\b.md" becomes C:\Work\..\b.md and is not shortened to C:\b.md. It is also
    // made after a.log's command ran in C:\Work\sub\, which must not show in it.
    Run({"sub\\a.log", "..\\b.md", "c.ini", "..\\d.txt"});
    EXPECT_EQ((std::vector<std::string>{"probe.exe \"C:\\Work\\sub\\a.log\"",
                                        "p2.exe \"C:\\Work\\..\\b.md\"", "p3.exe \"c.ini\"",
                                        "probe.exe \"C:\\Work\\..\\d.txt\""}),
              Commands());
    std::vector<std::string> directories;
    for (const FakeStart& s : Fake().starts) {
        directories.push_back(s.directory);
    }
    // For d.txt the folder taken from $P keeps its "..", as it is cut from the same full path that
    // the command shows.
    EXPECT_EQ((std::vector<std::string>{"C:\\Work\\sub\\", "D:\\Fixed", "C:\\Work\\",
                                        "C:\\Work\\..\\"}),
              directories);
}

// A command that cannot start where its ExecPath says is not started at all,
// and the user is told; a folder the system does not enter by its long path
// is entered by its short form.
TEST_F(LauncherTest, CommandThatCannotStartInItsFolderIsToldAndNotStarted) {
    // 254 bytes with the closing backslash, and 259 with the file name. The fake refuses the
    // folder because it is listed in unenterable below, not because of its length.
    const std::string deep = "C:\\" + std::string(250, 'd') + "\\";
    const std::string file = deep + "x.txt";
    const std::string told =
        Sjis("]\nこのフォルダーがないか、システムがこのフォルダーに入れないため、コマンドをここで起動"
             "できません. コマンドは起動せず、そのファイルは渡していません:\n");
    const std::string other = told + "probe.exe \"C:\\A\\x.txt\"";
    struct FolderCase {
        const char* execPath;
        bool shortForm;    // the system has a short form of the deep folder
        bool returnFails;  // the way back to the starting folder is lost
        std::vector<std::string> startedIn;  // each started command's folder
        std::vector<std::string> dialogs;    // what the user is told
    };
    // The rows in turn: the short form is entered and both files start; without a short form only
    // the deep file is dropped; a fixed folder that is missing drops both files with a notice for
    // each; and when the way back is lost, the first command has already started but the second
    // must not start in the wrong folder.
    const FolderCase cases[] = {
        {"ExecPath=$P", true, false, {"C:\\DDDDDD~1\\", "C:\\A\\"}, {}},
        {"ExecPath=$P", false, false, {"C:\\A\\"},
         {"[" + deep + told + "probe.exe \"" + file + "\""}},
        {"ExecPath=D:\\Missing", false, false, {},
         {"[D:\\Missing" + told + "probe.exe \"" + file + "\"", "[D:\\Missing" + other}},
        {"ExecPath=$P", true, true, {"C:\\DDDDDD~1\\"},
         {Sjis("Pondel を起動したフォルダーに戻れないため、コマンドを起動しません. そのファイルは渡し"
               "ていません:\nprobe.exe \"C:\\A\\x.txt\"")}},
    };
    for (const FolderCase& c : cases) {
        ResetFake();
        Fake().AddEntry(file, kPathFile, "x.txt");
        Fake().AddEntry("C:\\A\\x.txt", kPathFile, "x.txt");
        Fake().unenterable = {deep, "D:\\Missing"};
        if (c.shortForm) {
            Fake().shortPaths = {{deep, "C:\\DDDDDD~1\\"}};
        }
        Fake().returnFails = c.returnFails;
        Settings({"[Default]", "ExecProg=probe.exe $P", c.execPath});
        const RunOutcome outcome = Run({file, "C:\\A\\x.txt"});
        // The outcome has to agree with the dialogs: a run that told the user about a file it did
        // not pass on may not report itself complete.
        EXPECT_EQ(c.dialogs.empty() ? kRunComplete : kRunIncomplete, outcome) << c.execPath;
        std::vector<std::string> startedIn;
        for (const FakeStart& s : Fake().starts) {
            startedIn.push_back(s.directory);
        }
        EXPECT_EQ(c.startedIn, startedIn) << c.execPath;
        std::vector<std::string> dialogs;
        for (const FakeDialog& d : Fake().dialogs) {
            // These are plain notices with nothing to choose; the editor is not offered as it is
            // after a failed start.
            EXPECT_EQ(kNoticeOk, d.kind);
            dialogs.push_back(d.text);
        }
        EXPECT_EQ(c.dialogs, dialogs) << c.execPath;
    }
}

TEST_F(LauncherTest, ManyFilesInOneCommandAreSplitAtTheListLimitAndNoneIsLost) {
    Settings({"[Default]", "ExecProg=probe.exe $P", "SingleProc=1"});
    std::vector<std::string> files;
    // A quoted name takes 54 to 56 bytes here, so the 200 names come to more than 11,000 bytes
    // against a limit of 1023 per list, and several commands are needed.
    for (int i = 0; i < 200; ++i) {
        files.push_back("C:\\Documents\\A folder of files\\document number " + std::to_string(i) +
                        ".txt");
    }
    Run(files);
    // A multiset, so that a name passed twice fails the comparison just as a lost one does. The
    // order of the names is not checked.
    std::multiset<std::string> seen;
    ASSERT_GT(Fake().starts.size(), 1u);
    for (const FakeStart& s : Fake().starts) {
        std::string list = s.commandLine.substr(std::string("probe.exe ").size());
        // The limit is on the list put in for $P, so the program name is cut off before measuring.
        EXPECT_LE(list.size(), 1023u);
        size_t at = 0;
        while (at < list.size()) {
            size_t end = list.find('"', at + 1);
            seen.insert(list.substr(at + 1, end - at - 1));
            // Steps over the closing quote and the space to the next opening quote. After the last
            // name it lands one past the end of the list, which ends the loop.
            at = end + 2;
        }
    }
    EXPECT_EQ(std::multiset<std::string>(files.begin(), files.end()), seen);
    EXPECT_TRUE(Fake().dialogs.empty());
}

// A name the code page lost characters of arrived with '?' in their place: it
// is reported under its real name and passed to no command, by no stage.
TEST_F(LauncherTest, NameTheCodePageCouldNotHoldIsReportedNotStarted) {
    // The numbers count the program's own path as 0, so 1 is "caf?.txt" and 3 is "?.txt". The real
    // names are given in UTF-8.
    Fake().lostNames = {{1, "C:\\A\\caf\xC3\xA9.txt"}, {3, "C:\\A\\\xF0\x9F\x98\x80.txt"}};
    Fake().files.clear();
    // Both lost names would match *.txt in their '?' form, so without the check the pattern stage
    // would pass them to p1.exe. y.bmp matches no pattern and shows that the default stage still
    // runs.
    Fake().AddFile(kSettings, {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=p1.exe $P", "[Default]",
                               "ExecProg=probe.exe $P"});
    Run({"C:\\A\\caf?.txt", "C:\\A\\x.txt", "C:\\A\\?.txt", "C:\\A\\y.bmp"});
    EXPECT_EQ((std::vector<std::string>{"p1.exe \"C:\\A\\x.txt\"", "probe.exe \"C:\\A\\y.bmp\""}),
              Commands());
    ASSERT_EQ(2u, Fake().dialogs.size());
    EXPECT_EQ("[C:\\A\\caf\xC3\xA9.txt" +
                  Sjis("]\nファイル名にシステムのコード ページで表せない文字があるため、このファイル"
                       "は起動するコマンドに渡せません. pondel-utf8.exe ならこのファイルを渡せます."),
              Fake().dialogs[0].text);
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
    EXPECT_EQ(kProgram, Fake().dialogs[0].caption);
}

TEST_F(LauncherTest, EntryThatCannotFitIsReportedAndTheRunGoesOn) {
    Settings({"[Default]", "ExecProg=probe.exe $P"});
    // 2003 bytes, more than a whole list may hold, so no split could make room for it. The file
    // after it must still be started.
    std::string tooLong = "C:\\" + std::string(2000, 'n');
    Run({"C:\\A\\x.txt", tooLong, "C:\\A\\y.txt"});
    EXPECT_EQ((std::vector<std::string>{"probe.exe \"C:\\A\\x.txt\"", "probe.exe \"C:\\A\\y.txt\""}),
              Commands());
    ASSERT_EQ(1u, Fake().dialogs.size());
    // The notice has to hold the long name in full, not cut to the size of a list.
    EXPECT_NE(std::string::npos, Fake().dialogs[0].text.find(tooLong));
}

}  // namespace
