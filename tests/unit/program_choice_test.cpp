// Which program a command starts: templates run through the launcher on the
// fake platform, with the program found, the command line it gets and, for
// a failed start, the reason pondel-check gives, read from the same choice
// the start made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/program_search.h"
#include "dispatch/launcher.h"
#include "dispatch/program_choice.h"
#include "fake_platform.h"

namespace {

const char kSettings[] = "C:\\Tools\\Pondel.ini";

struct ChoiceCase {
    const char* commandTemplate;
    const char* program;  // "" when the start fails
    const char* failure;  // the check's reason when it fails
    bool readPastBlank;
};

// What one template starts for the file list list, and what pondel-check
// reads from the account the same choice gave and the start it made.
struct Outcome {
    FakeStart start;
    ProgramSearch search;
};

Outcome Launch(const char* programPath, const char* commandTemplate, const char* list) {
    Fake().files.clear();
    Fake().starts.clear();
    Fake().AddFile(kSettings, {"[Default]", std::string("ExecProg=") + commandTemplate});
    LaunchCommand(nullptr, programPath, kSettings, "", list);
    EXPECT_EQ(1u, Fake().starts.size()) << commandTemplate;
    Outcome outcome{Fake().starts.empty() ? FakeStart() : Fake().starts[0], ProgramSearch()};
    const FakeStart& s = outcome.start;
    const ProgramChoiceAccount account{s.found,
                                       s.name.c_str(),
                                       s.program.c_str(),
                                       s.interpreter.empty() ? nullptr : s.interpreter.c_str(),
                                       s.standIn.empty() ? nullptr : s.standIn.c_str(),
                                       s.readPastBlank,
                                       s.longerPiece.empty() ? nullptr : s.longerPiece.c_str()};
    const ProgramStart start{s.startedProgram.c_str(), s.programCommandLine.c_str(), 1, nullptr,
                             s.waitsAtTerminal, nullptr};
    outcome.search = SearchOfChoice(account, start, Fake().naming);
    return outcome;
}

void CheckCase(const ChoiceCase& c, const Outcome& outcome) {
    const bool found = c.program[0] != '\0';
    EXPECT_EQ(found, outcome.start.found == kProgramFound) << c.commandTemplate;
    EXPECT_EQ(found, outcome.search.found) << c.commandTemplate;
    EXPECT_EQ(found, outcome.start.started) << c.commandTemplate;
    EXPECT_EQ(c.program, outcome.start.program) << c.commandTemplate;
    EXPECT_EQ(c.program, outcome.search.program) << c.commandTemplate;
    // pondel-check names the very program that starts.
    if (found) {
        EXPECT_EQ(outcome.search.interpreter.empty() ? outcome.search.program
                                                     : outcome.search.interpreter,
                  outcome.start.startedProgram)
            << c.commandTemplate;
    }
    EXPECT_EQ(c.failure, EnglishWording(outcome.search.failure)) << c.commandTemplate;
    EXPECT_EQ(c.readPastBlank, outcome.start.readPastBlank) << c.commandTemplate;
}

const char kNotInPlaces[] =
    "it is not in Pondel's folder, the system folders or PATH (the current directory is not "
    "searched)";

class WindowsChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        Fake().everyFileIsAProgram = false;
        Fake().currentDirectory = "C:\\Work";
        Fake().searchPath = "C:\\Bin;relative;;\"C:\\Quoted Bin\";C:\\Lost?\\";
        for (const char* file :
             {"C:\\Tools\\viewer.exe", "C:\\Tools\\run.bat", "C:\\Windows\\System32\\notepad.exe",
              "C:\\Windows\\System\\old.exe", "C:\\Windows\\regedit.exe", "C:\\Bin\\tool.exe",
              "C:\\Quoted Bin\\q.exe", "C:\\Work\\viewer.exe", "C:\\Work\\planted.exe",
              "relative\\relative.exe", "C:\\Lost?\\lost.exe", "C:\\Work\\sub\\local.exe",
              "C:\\Program Files\\App\\app.exe", "C:\\Apps\\both", "C:\\Apps\\both.exe",
              "C:\\Apps\\only", "C:\\Apps\\plain.exe", "C:\\Apps\\data.txt\\x", "D:\\x.exe",
              "C:\\Work\\dot.exe", "C:\\Work\\missing.exe /s.exe"}) {
            Fake().AddEntry(file, kPathFile, "");
        }
        Fake().AddEntry("C:\\Tools\\folder.exe", kPathDirectory, "");
    }
};

TEST_F(WindowsChoiceTest, TheProgramOfEachTemplate) {
    const ChoiceCase cases[] = {
        // Bare names: Pondel's folder, the system folders, PATH; ".exe" added
        // to a name without a dot; never the current directory.
        {"viewer.exe $P", "C:\\Tools\\viewer.exe", "", false},
        {"notepad $P", "C:\\Windows\\System32\\notepad.exe", "", false},
        {"old $P", "C:\\Windows\\System\\old.exe", "", false},
        {"REGEDIT.EXE $P", "C:\\Windows\\REGEDIT.EXE", "", false},
        {"tool $P", "C:\\Bin\\tool.exe", "", false},
        {"q.exe $P", "C:\\Quoted Bin\\q.exe", "", false},
        {"planted.exe $P", "", kNotInPlaces, false},
        {"relative $P", "", kNotInPlaces, false},
        {"lost.exe $P", "", kNotInPlaces, false},
        {"folder.exe $P", "", kNotInPlaces, false},
        {"viewer $P", "C:\\Tools\\viewer.exe", "", false},
        // Leading blanks and quotes.
        {"  \tviewer.exe $P", "C:\\Tools\\viewer.exe", "", false},
        {"\"viewer.exe\" $P", "C:\\Tools\\viewer.exe", "", false},
        {"\"C:\\Program Files\\App\\app.exe\" $P", "C:\\Program Files\\App\\app.exe", "", false},
        {"\"\" $P", "", "the command line names no program", false},
        // Paths: from the current directory, as written, then with ".exe"
        // when the file name has no extension.
        {"sub\\local.exe $P", "C:\\Work\\sub\\local.exe", "", false},
        {"sub\\local $P", "C:\\Work\\sub\\local.exe", "", false},
        {"\\Apps\\plain.exe $P", "C:\\Apps\\plain.exe", "", false},
        {"D:x.exe $P", "D:\\x.exe", "", false},
        {"C:dot $P", "C:\\Work\\dot.exe", "", false},
        {"C:\\Apps\\both $P", "C:\\Apps\\both", "", false},
        {"C:\\Apps\\only $P", "C:\\Apps\\only", "", false},
        {"C:\\Apps\\plain $P", "C:\\Apps\\plain.exe", "", false},
        {"C:\\Apps\\data.txt\\x $P", "C:\\Apps\\data.txt\\x", "", false},
        {"C:\\Apps\\none $P", "", "there is no such file", false},
        // An unquoted path with spaces: each piece up to a blank, the
        // shortest first.
        {"C:\\Program Files\\App\\app.exe $P", "C:\\Program Files\\App\\app.exe", "", true},
        {"C:\\Program Files\\App\\app $P", "C:\\Program Files\\App\\app.exe", "", true},
        // A bare first piece found nowhere fails: no longer piece is read
        // from the current directory (which holds "missing.exe /s.exe").
        {"missing.exe /s $P", "", kNotInPlaces, false},
        {"viewer.exe /s $P", "C:\\Tools\\viewer.exe", "", false},
        {"$P", "", "there is no such file", false},
    };
    for (const ChoiceCase& c : cases) {
        CheckCase(c, Launch("C:\\Tools\\Pondel.exe", c.commandTemplate, "\"C:\\D\\a.txt\""));
    }
}

// The command line reaches the program as the settings made it; a batch
// file runs through cmd.exe of the system folder, with its full path.
TEST_F(WindowsChoiceTest, WhatTheProgramGets) {
    Outcome viewer = Launch("C:\\Tools\\Pondel.exe", "  viewer.exe /s $P", "\"C:\\D\\a.txt\"");
    EXPECT_EQ("  viewer.exe /s \"C:\\D\\a.txt\"", viewer.start.programCommandLine);
    EXPECT_EQ("", viewer.start.interpreter);
    EXPECT_EQ("C:\\Tools\\viewer.exe", viewer.start.startedProgram);
    // What it starts with is this program's environment, as the system passes it.
    EXPECT_TRUE(viewer.start.environment.empty());
    Outcome batch = Launch("C:\\Tools\\Pondel.exe", "run.bat $P", "\"C:\\D\\a.txt\"");
    EXPECT_EQ("C:\\Tools\\run.bat", batch.start.program);
    EXPECT_EQ("C:\\Windows\\System32\\cmd.exe", batch.start.interpreter);
    EXPECT_EQ("C:\\Windows\\System32\\cmd.exe", batch.start.startedProgram);
    EXPECT_EQ("cmd.exe /e:ON /v:OFF /d /s /c \"\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\"",
              batch.start.programCommandLine);
    EXPECT_EQ("C:\\Windows\\System32\\cmd.exe", batch.search.interpreter);
}

// A start that cmd.exe would change is refused, and pondel-check says why:
// the batch file's own path, or a name of the list.
TEST_F(WindowsChoiceTest, AStartCmdWouldChangeIsRefused) {
    Fake().AddEntry("C:\\a%x%b\\run.bat", kPathFile, "");
    Outcome path = Launch("C:\\Tools\\Pondel.exe", "C:\\a%x%b\\run.bat $P", "\"C:\\D\\a.txt\"");
    EXPECT_EQ(kInterpreterWouldChangeProgram, path.start.found);
    EXPECT_EQ("cmd.exe, which reads the command line, would change the path of the program it "
              "runs (a % in it), so another one could run",
              EnglishWording(path.search.failure));
    Outcome name =
        Launch("C:\\Tools\\Pondel.exe", "run.bat $P", "\"C:\\D\\ok.txt\" \"C:\\D\\a%x%.txt\"");
    EXPECT_EQ(kInterpreterWouldChangeName, name.start.found);
    EXPECT_EQ("cmd.exe, which reads the command line, would read part of a file's name as its own "
              "syntax",
              EnglishWording(name.search.failure));
    EXPECT_EQ(kProgramFound,
              Launch("C:\\Tools\\Pondel.exe", "run.bat $P", "\"C:\\D\\ok.txt\"").start.found);
}

// cmd.exe's command, given by a bare name, is looked up as a bare first token
// is (cmd.exe would look in its current directory first) and cmd.exe gets
// its full path, in quotes that cmd.exe takes off again; its own commands, a
// path and a name with cmd.exe's syntax stay as written.
TEST_F(WindowsChoiceTest, CmdGetsItsCommandsFullPath) {
    for (const char* file : {"C:\\Windows\\System32\\cmd.exe", "C:\\Work\\run.bat",
                             "C:\\Work\\planted.bat", "C:\\Bin\\only.cmd"}) {
        Fake().AddEntry(file, kPathFile, "");
    }
    struct CommandCase {
        const char* commandTemplate;
        const char* startLine;  // what cmd.exe gets; "" when the start fails
    };
    const CommandCase cases[] = {
        {"cmd.exe /c run.bat $P", "cmd.exe /c \"\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\""},
        {"cmd /c run $P", "cmd /c \"\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\""},
        {"cmd /d /k only $P & pause",
         "cmd /d /k \"\"C:\\Bin\\only.cmd\" \"C:\\D\\a.txt\" & pause\""},
        {"cmd /c tool $P", "cmd /c \"\"C:\\Bin\\tool.exe\" \"C:\\D\\a.txt\"\""},
        {"cmd /c \"run.bat $P\"", "cmd /c \"\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\""},
        {"cmd /c @run.bat $P", "cmd /c \"@\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\""},
        {"cmd /c \"\"run.bat\" $P\"", "cmd /c \"\"C:\\Tools\\run.bat\" \"C:\\D\\a.txt\"\""},
        {"cmd /c planted.bat $P", ""},
        {"cmd /c echo $P", "cmd /c echo \"C:\\D\\a.txt\""},
        {"cmd /c ECHO. $P", "cmd /c ECHO. \"C:\\D\\a.txt\""},
        {"cmd /c start \"\" $P", "cmd /c start \"\" \"C:\\D\\a.txt\""},
        {"cmd /c .\\run.bat $P", "cmd /c .\\run.bat \"C:\\D\\a.txt\""},
        {"cmd /c %TOOL% $P", "cmd /c %TOOL% \"C:\\D\\a.txt\""},
        {"cmd $P", "cmd \"C:\\D\\a.txt\""},
    };
    for (const CommandCase& c : cases) {
        Outcome outcome = Launch("C:\\Tools\\Pondel.exe", c.commandTemplate, "\"C:\\D\\a.txt\"");
        EXPECT_EQ(c.startLine[0] != '\0', outcome.start.found == kProgramFound)
            << c.commandTemplate;
        if (c.startLine[0] != '\0') {
            EXPECT_EQ("C:\\Windows\\System32\\cmd.exe", outcome.start.program) << c.commandTemplate;
            EXPECT_EQ(c.startLine, outcome.start.programCommandLine) << c.commandTemplate;
        } else {
            EXPECT_EQ("planted.bat", outcome.start.name);
            EXPECT_EQ(kNotInPlaces, EnglishWording(outcome.search.failure));
        }
    }
}

// A 32-bit Pondel on 64-bit Windows: a program in the system folder, looked
// up by its bare name or given by its path in any letter case, starts from
// the native system folder (Sysnative) where that holds it; the 32-bit one
// only where it does not. Outside WOW64 nothing changes.
TEST_F(WindowsChoiceTest, UnderWow64TheSystemFolderIsTheNativeOne) {
    for (const char* file :
         {"C:\\Windows\\Sysnative\\only64.exe", "C:\\Windows\\Sysnative\\both.exe",
          "C:\\Windows\\System32\\both.exe", "C:\\Windows\\System32\\only32.exe",
          "C:\\Windows\\Sysnative\\OpenSSH\\ssh.exe", "C:\\Windows\\Sysnative\\cmd.exe",
          "C:\\Windows\\System32\\cmd.exe", "C:\\Windows\\System32x\\only64.exe"}) {
        Fake().AddEntry(file, kPathFile, "");
    }
    Fake().searchPath = "C:\\Windows\\System32\\OpenSSH";
    struct Wow64Case {
        const char* commandTemplate;
        const char* underWow64;  // the program started under WOW64
        const char* outside;     // and without it
    };
    const Wow64Case cases[] = {
        {"only64.exe $P", "C:\\Windows\\Sysnative\\only64.exe", ""},
        {"only64 $P", "C:\\Windows\\Sysnative\\only64.exe", ""},
        {"both.exe $P", "C:\\Windows\\Sysnative\\both.exe", "C:\\Windows\\System32\\both.exe"},
        {"only32.exe $P", "C:\\Windows\\System32\\only32.exe",
         "C:\\Windows\\System32\\only32.exe"},
        {"ssh $P", "C:\\Windows\\Sysnative\\OpenSSH\\ssh.exe", ""},
        {"C:\\Windows\\System32\\only64.exe $P", "C:\\Windows\\Sysnative\\only64.exe", ""},
        {"\"c:\\WINDOWS\\system32\\only64\" $P", "C:\\Windows\\Sysnative\\only64.exe", ""},
        {"C:/Windows/System32/only64.exe $P", "C:\\Windows\\Sysnative\\only64.exe", ""},
        {"\\Windows\\System32\\both.exe $P", "C:\\Windows\\Sysnative\\both.exe",
         "C:\\Windows\\System32\\both.exe"},
        {"C:\\Windows\\System32\\OpenSSH\\ssh.exe $P",
         "C:\\Windows\\Sysnative\\OpenSSH\\ssh.exe", ""},
        {"C:\\Windows\\System32x\\only64.exe $P", "C:\\Windows\\System32x\\only64.exe",
         "C:\\Windows\\System32x\\only64.exe"},
    };
    for (bool wow64 : {true, false}) {
        Fake().wow64 = wow64;
        for (const Wow64Case& c : cases) {
            const char* program = wow64 ? c.underWow64 : c.outside;
            Outcome outcome = Launch("C:\\Tools\\Pondel.exe", c.commandTemplate, "\"C:\\D\\a.txt\"");
            EXPECT_EQ(program, outcome.start.program) << c.commandTemplate << " " << wow64;
            EXPECT_EQ(program, outcome.search.program) << c.commandTemplate << " " << wow64;
            // What starts gets the command line as the settings made it.
            std::string commandLine = c.commandTemplate;
            commandLine.replace(commandLine.find("$P"), 2, "\"C:\\D\\a.txt\"");
            EXPECT_EQ(program[0] != '\0' ? commandLine : "", outcome.start.programCommandLine)
                << c.commandTemplate;
        }
        // A batch file runs in the native cmd.exe.
        Outcome batch = Launch("C:\\Tools\\Pondel.exe", "run.bat $P", "\"C:\\D\\a.txt\"");
        EXPECT_EQ(wow64 ? "C:\\Windows\\Sysnative\\cmd.exe" : "C:\\Windows\\System32\\cmd.exe",
                  batch.start.interpreter);
    }
}

// Pondel's own folder is the folder of the program the launcher starts for,
// which pondel-check names for the Pondel it explains.
TEST_F(WindowsChoiceTest, PondelsOwnFolderIsSearchedFirst) {
    Fake().AddEntry("C:\\Other\\viewer.exe", kPathFile, "");
    CheckCase({"viewer.exe $P", "C:\\Other\\viewer.exe", "", false},
              Launch("C:\\Other\\Pondel.exe", "viewer.exe $P", "\"C:\\D\\a.txt\""));
}

// The first piece of an unquoted token starts while a longer piece of the
// command's own text names a program too: the account tells it, for
// pondel-check's unquoted-program-path; the file list is never such a piece.
TEST_F(WindowsChoiceTest, ALongerPieceThatNamesAProgramToo) {
    Fake().AddEntry("C:\\Program.exe", kPathFile, "");
    Fake().AddEntry("C:\\Tools\\viewer.exe C:\\D\\a.txt", kPathFile, "");
    struct PieceCase {
        const char* commandTemplate;
        const char* list;
        const char* program;
        const char* longerPiece;  // "" when none
    };
    const PieceCase cases[] = {
        {"C:\\Program Files\\App\\app.exe $P", "\"C:\\D\\a.txt\"", "C:\\Program.exe",
         "C:\\Program Files\\App\\app.exe"},
        {"viewer.exe $P", "\"C:\\D\\a.txt\"", "C:\\Tools\\viewer.exe", ""},
        {"\"C:\\Program Files\\App\\app.exe\" $P", "x", "C:\\Program Files\\App\\app.exe", ""},
        {"C:\\Tools\\viewer.exe $P", "C:\\D\\a.txt", "C:\\Tools\\viewer.exe", ""},
    };
    for (const PieceCase& c : cases) {
        Outcome outcome = Launch("C:\\Tools\\Pondel.exe", c.commandTemplate, c.list);
        EXPECT_EQ(c.program, outcome.start.startedProgram) << c.commandTemplate;
        EXPECT_EQ(c.longerPiece, outcome.start.longerPiece) << c.commandTemplate;
        EXPECT_EQ(c.longerPiece, outcome.search.unquotedWithBlanks) << c.commandTemplate;
    }
}

// The facts are asked when a rule needs them: PATH for a bare name only, the
// current directory for a relative path only.
TEST_F(WindowsChoiceTest, FactsAreAskedWhenARuleNeedsThem) {
    struct AskedCase {
        const char* commandTemplate;
        bool searchPath;
        bool currentDirectory;
    };
    const AskedCase cases[] = {
        {"\"C:\\Apps\\plain.exe\" $P", false, false},
        {"\"sub\\local.exe\" $P", false, true},
        {"\"tool\" $P", true, false},
    };
    for (const AskedCase& c : cases) {
        Fake().searchPathAsked = 0;
        Fake().currentDirectoryAsked = 0;
        EXPECT_EQ(kProgramFound, Launch("C:\\Tools\\Pondel.exe", c.commandTemplate, "x").start.found)
            << c.commandTemplate;
        EXPECT_EQ(c.searchPath, Fake().searchPathAsked > 0) << c.commandTemplate;
        EXPECT_EQ(c.currentDirectory, Fake().currentDirectoryAsked > 0) << c.commandTemplate;
    }
}

class PosixChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        Fake().naming = kPosixProgramNames;
        Fake().everyFileIsAProgram = false;
        Fake().currentDirectory = "/work";
        Fake().searchPath = "relative::/usr/bin:/opt/bin:";
        for (const char* file : {"/opt/bin/viewer", "/usr/bin/xdg-open", "/work/sub/tool",
                                 "/work/tool", "/work/viewer", "/usr/bin/noexec", "/opt/bin/noexec2",
                                 "/usr/bin/noexec2", "relative/planted"}) {
            Fake().AddEntry(file, kPathFile, "");
        }
        Fake().notRunnable = {"/usr/bin/noexec", "/usr/bin/noexec2"};
    }
};

TEST_F(PosixChoiceTest, TheProgramOfEachTemplate) {
    const char kNotOnPath[] =
        "it is not on PATH (empty and relative PATH entries are not searched)";
    const ChoiceCase cases[] = {
        {"viewer $P", "/opt/bin/viewer", "", false},
        {"  viewer $P", "", "the command line names no program", false},
        {"\"viewer\" $P", "/opt/bin/viewer", "", false},
        {"planted $P", "", kNotOnPath, false},
        {"sub/tool $P", "/work/sub/tool", "", false},
        {"/work/tool $P", "/work/tool", "", false},
        {"missing/tool $P", "", "there is no such file", false},
        {"noexec $P", "", "it cannot be run (Permission denied)", false},
        {"noexec2 $P", "/opt/bin/noexec2", "", false},
        {"notepad.exe $P", "/usr/bin/xdg-open", "", false},
    };
    for (const ChoiceCase& c : cases) {
        CheckCase(c, Launch("/usr/bin/pondel", c.commandTemplate, "\"/d/a.txt\""));
    }
}

// What a started program gets: the argument vector its command line reads
// as, and this program's environment with the mark of a Pondel's start.
TEST_F(PosixChoiceTest, WhatTheProgramGets) {
    Fake().environment = {{"HOME", "/home/u"}, {"PONDEL_STARTED_BY_PONDELS", "y"}};
    Outcome viewer = Launch("/usr/bin/pondel", "viewer -x \"a b\" $P", "\"/d/a.txt\" c\\\"d");
    EXPECT_EQ("/opt/bin/viewer", viewer.start.startedProgram);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"viewer", "-x", "a b", "/d/a.txt", "c\"d"}}),
              viewer.start.arguments);
    EXPECT_EQ((std::vector<std::string>{"HOME=/home/u", "PONDEL_STARTED_BY_PONDELS=y",
                                        "PONDEL_STARTED_BY_PONDEL=1"}),
              viewer.start.environment);
}

// notepad.exe, found nowhere, has the user's editor for a stand-in, never
// Pondel: at the desktop its applications for text files, started as the
// desktop starts them; at a terminal $VISUAL, $EDITOR, sensible-editor,
// editor, then xdg-open, waited for. The stand-in gets the same files, and
// no name becomes an option of it.
TEST_F(PosixChoiceTest, TheEditorsStandIn) {
    using Environment = std::vector<std::pair<std::string, std::string>>;
    using Argv = std::vector<std::string>;
    struct StandInCase {
        const char* name;
        UserSession session;
        Environment environment;
        std::vector<FakeApplication> applications;
        std::vector<std::string> programs;  // on PATH besides the usual ones
        const char* program;                // "" when none stands in
        std::vector<Argv> runs;             // each run's argument vector
        const char* standIn;
        bool waits;
        const char* failure = "";  // when none stands in
    };
    const char kFiles[] = "\"/d/a b.txt\" rel.txt -n.txt \"+!touch PWNED\"";
    const char kNoneAtDesktop[] =
        "neither it nor a stand-in is found (the desktop's applications for text files)";
    const char kDesktop[] = "the desktop's applications for text files";
    const Argv kAbsolute = {"/d/a b.txt", "/work/rel.txt", "/work/-n.txt", "/work/+!touch PWNED"};
    const Argv kDotted = {"/d/a b.txt", "./rel.txt", "./-n.txt", "./+!touch PWNED"};
    const std::vector<std::string> kSensible = {"/usr/bin/sensible-editor", "/usr/bin/editor"};
    // A stand-in's words with the files, and what follows them.
    auto run = [](Argv words, const Argv& files, const Argv& after = {}) {
        words.insert(words.end(), files.begin(), files.end());
        words.insert(words.end(), after.begin(), after.end());
        return words;
    };
    // One run per file.
    auto each = [](const Argv& words, const Argv& files) {
        std::vector<Argv> runs;
        for (const std::string& file : files) {
            Argv one = words;
            one.push_back(file);
            runs.push_back(one);
        }
        return runs;
    };
    const Argv kFileOptions = {"--file=/d/a b.txt", "--file=/work/rel.txt",
                               "--file=/work/-n.txt", "--file=/work/+!touch PWNED"};
    const StandInCase cases[] = {
        {"the terminal's $VISUAL, waited for", kTerminalSession,
         {{"VISUAL", "vim -p"}, {"EDITOR", "nano"}}, {}, kSensible, "/opt/bin/vim",
         {run({"vim", "-p"}, kDotted)}, "vim -p", true},
        {"then $EDITOR", kTerminalSession, {{"VISUAL", "gone -x"}, {"EDITOR", "nano"}}, {},
         kSensible, "/opt/bin/nano", {run({"nano"}, kDotted)}, "nano", true},
        {"then sensible-editor", kTerminalSession, {{"EDITOR", ""}}, {}, kSensible,
         "/usr/bin/sensible-editor", {run({"sensible-editor"}, kDotted)}, "sensible-editor",
         true},
        {"then editor", kTerminalSession, {}, {}, {"/usr/bin/editor"}, "/usr/bin/editor",
         {run({"editor"}, kDotted)}, "editor", true},
        {"then xdg-open, once per file", kTerminalSession, {}, {}, {}, "/usr/bin/xdg-open",
         each({"xdg-open"}, kDotted), "xdg-open", true},
        {"neither terminal nor desktop: not waited for", kNoSession, {{"VISUAL", "vim"}}, {}, {},
         "/opt/bin/vim", {run({"vim"}, kDotted)}, "vim", false},
        {"neither: no editor of the terminal", kNoSession, {}, {}, kSensible, "/usr/bin/xdg-open",
         each({"xdg-open"}, kDotted), "xdg-open", false},
        // Never Pondel, by name, as a link or a copy, or through env; and
        // not sensible-editor either, which would start $VISUAL again.
        {"Pondel by name", kTerminalSession, {{"VISUAL", "/usr/bin/pondel"}}, {}, kSensible,
         "/usr/bin/editor", {run({"editor"}, kDotted)}, "editor", true},
        {"another Pondel, by its name", kTerminalSession, {{"VISUAL", "/opt/bin/Pondel"}}, {},
         {"/opt/bin/Pondel", "/usr/bin/editor"}, "/usr/bin/editor", {run({"editor"}, kDotted)},
         "editor", true},
        {"a link to Pondel", kTerminalSession, {{"VISUAL", "ed"}, {"EDITOR", "nano -w"}}, {},
         kSensible, "/opt/bin/nano", {run({"nano", "-w"}, kDotted)}, "nano -w", true},
        {"Pondel through env", kTerminalSession,
         {{"VISUAL", "env A=1 -i -u B --unset=C /usr/bin/pondel"}}, {}, kSensible,
         "/usr/bin/editor", {run({"editor"}, kDotted)}, "editor", true},
        {"an editor through env", kTerminalSession, {{"VISUAL", "env -u DISPLAY -- vim"}}, {},
         {}, "/usr/bin/env", {run({"env", "-u", "DISPLAY", "--", "vim"}, kDotted)},
         "env -u DISPLAY -- vim", true},
        {"env that may run another program", kTerminalSession, {{"VISUAL", "env -S vim"}}, {},
         {"/usr/bin/editor"}, "/usr/bin/editor", {run({"editor"}, kDotted)}, "editor", true},
        {"env running nothing found", kTerminalSession, {{"VISUAL", "env A=1 gone"}}, {},
         {"/usr/bin/editor"}, "/usr/bin/editor", {run({"editor"}, kDotted)}, "editor", true},
        // The desktop's applications, with absolute names.
        {"the desktop's default", kDesktopSession, {{"VISUAL", "vim"}},
         {{"org.example.Edit.desktop", "edit --new %U -x"}, {"vim.desktop", "vim %F"}}, {},
         "/opt/bin/edit", {run({"edit", "--new"}, kAbsolute, {"-x"})},
         "org.example.Edit.desktop", false},
        {"once per file for %f", kDesktopSession, {},
         {{"org.example.Edit.desktop", "edit --file=%f"}}, {}, "/opt/bin/edit",
         each({"edit"}, kFileOptions), "org.example.Edit.desktop", false},
        {"the first other one when it is Pondel", kDesktopSession, {},
         {{"pondel.desktop", "pondel %F"},
          {"other-pondel.desktop", "/usr/bin/pondel %f"},
          {"linked.desktop", "ed %F"},
          {"through-env.desktop", "env PONDEL=1 pondel %F"},
          {"vim.desktop", "vim %F"}},
         {}, "/opt/bin/vim", {run({"vim"}, kAbsolute)}, "vim.desktop", false},
        {"one whose command cannot start whole is passed over", kDesktopSession, {},
         {{"quoted.desktop", "edit \"--file=%f\""}, {"vim.desktop", "vim %F"}}, {},
         "/opt/bin/vim", {run({"vim"}, kAbsolute)}, "vim.desktop", false},
        {"in a terminal: Debian's terminal emulator", kDesktopSession,
         {{"XDG_CURRENT_DESKTOP", "XFCE"}},
         {{"vim.desktop", "vim %F", "Vim", "gvim", true}},
         {"/usr/bin/x-terminal-emulator", "/usr/bin/xfce4-terminal", "/usr/bin/xterm"},
         "/usr/bin/x-terminal-emulator",
         {run({"x-terminal-emulator", "-e", "/opt/bin/vim"}, kAbsolute)}, "vim.desktop", false},
        {"in a terminal: the desktop's own", kDesktopSession,
         {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         {{"vim.desktop", "vim %f", "Vim", "gvim", true}},
         {"/usr/bin/gnome-terminal", "/usr/bin/xterm"}, "/usr/bin/gnome-terminal",
         each({"gnome-terminal", "--", "/opt/bin/vim"}, kAbsolute), "vim.desktop", false},
        {"in a terminal: xterm", kDesktopSession, {{"XDG_CURRENT_DESKTOP", "KDE"}},
         {{"vim.desktop", "vim %F", "Vim", "gvim", true}}, {"/usr/bin/xterm"}, "/usr/bin/xterm",
         {run({"xterm", "-e", "/opt/bin/vim"}, kAbsolute)}, "vim.desktop", false},
        {"in a terminal, and none there: the next one", kDesktopSession,
         {{"XDG_CURRENT_DESKTOP", "KDE"}},
         {{"vim.desktop", "vim %F", "Vim", "gvim", true}, {"org.example.Edit.desktop", "edit %F"}},
         {}, "/opt/bin/edit", {run({"edit"}, kAbsolute)}, "org.example.Edit.desktop", false},
        {"none at the desktop", kDesktopSession, {{"VISUAL", "vim"}},
         {{"pondel.desktop", "pondel %F"}, {"gone.desktop", "gone %F"}}, {}, "", {}, kDesktop,
         false, kNoneAtDesktop},
    };
    for (const StandInCase& c : cases) {
        ResetFake();
        SetUp();
        for (const char* program : {"/opt/bin/vim", "/opt/bin/nano", "/opt/bin/edit",
                                    "/opt/bin/ed", "/usr/bin/pondel", "/usr/bin/env"}) {
            Fake().AddEntry(program, kPathFile, "");
        }
        for (const std::string& program : c.programs) {
            Fake().AddEntry(program, kPathFile, "");
        }
        Fake().samePrograms = {{"/opt/bin/ed", "/usr/bin/pondel"}};
        Fake().searchPath = "/opt/bin:/usr/bin";
        Fake().session = c.session;
        Fake().environment = c.environment;
        Fake().textApplications = c.applications;
        Outcome editor = Launch("/usr/bin/pondel", "NotePad.exe $P", kFiles);
        EXPECT_EQ(c.program, editor.start.program) << c.name;
        EXPECT_EQ(c.standIn, editor.start.standIn) << c.name;
        if (c.program[0] != '\0') {
            EXPECT_EQ(c.program, editor.start.startedProgram) << c.name;
            EXPECT_EQ(c.runs, editor.start.arguments) << c.name;
            EXPECT_EQ(c.standIn, editor.search.standIn) << c.name;
            EXPECT_EQ(c.waits, editor.start.waitsAtTerminal) << c.name;
            EXPECT_EQ(c.waits, editor.search.waitsAtTerminal) << c.name;
        } else {
            EXPECT_FALSE(editor.start.started) << c.name;
            EXPECT_EQ(c.failure, EnglishWording(editor.search.failure)) << c.name;
        }
    }
}

}  // namespace
