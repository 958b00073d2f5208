// A desktop entry's command read with files as the desktops read it: tables
// of commands and the runs they give (tests/posix/test_editor_stand_in.py
// starts such entries through GIO and through Pondel and compares).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/desktop_exec.h"

namespace {

using Runs = std::vector<std::vector<std::string>>;

// This is the text that %k must give.
const char kEntryPath[] = "/usr/share/applications/probe.desktop";
// A marker run that stands for a refusal. None of the commands here gives the single word
// "refused", so it cannot be mistaken for a real result.
const Runs kRefused = {{"refused"}};

// The runs of exec with files, or kRefused.
Runs Read(const std::string& exec, const std::vector<std::string>& files,
          const char* icon = "accessories-text-editor") {
    // The pointers borrow the text of the strings in files, which outlive the call to
    // ReadDesktopExec.
    std::vector<const char*> paths;
    for (const std::string& file : files) {
        paths.push_back(file.c_str());
    }
    const ExecEntry entry = {exec.c_str(), "Text Editor", icon, kEntryPath};
    ExecRuns runs;
    // After a refusal there is nothing to release: the arguments must be null, and the function
    // returns without calling ReleaseExecRuns.
    if (!ReadDesktopExec(entry, paths.data(), static_cast<int>(paths.size()), &runs)) {
        EXPECT_EQ(nullptr, runs.arguments);
        return kRefused;
    }
    Runs out;
    for (int run = 0; run < runs.count; ++run) {
        std::vector<std::string> arguments;
        // The arguments of a run end with a null pointer, as an argv does. They are copied into
        // strings before the runs are released.
        for (char** a = ExecRunArguments(runs, run); *a != nullptr; ++a) {
            arguments.push_back(*a);
        }
        out.push_back(arguments);
    }
    ReleaseExecRuns(&runs);
    return out;
}

// The command is given as it stands in the key file, so its value escapes are resolved first and
// its quotes and backslashes are read after that.
struct ExecCase {
    const char* what;
    std::string exec;
    std::vector<std::string> files;
    Runs runs;
};

// The space in the first name would show a path that was split into words, and two files tell one
// run per file from one run for all.
const std::vector<std::string> kTwo = {"/d/a b.txt", "/d/c.txt"};

// Codes for one file take the next file in turn, and runs repeat until the files are used up. With
// "--file=%f --uri=%u" and three files, the first run takes a and b, the second takes c and leaves
// "--uri=" empty. A list code takes all that remain, so "%f %F" needs one run. In "%d %N" the
// first file gives its folder, /d, and the other two their names, b and g.
TEST(DesktopExec, FieldCodesAndRuns) {
    const ExecCase cases[] = {
        {"%f runs once per file", "edit %f", kTwo, {{"edit", "/d/a b.txt"}, {"edit", "/d/c.txt"}}},
        {"%u is the file's path", "edit %u", kTwo, {{"edit", "/d/a b.txt"}, {"edit", "/d/c.txt"}}},
        {"%F takes them all", "edit -p %F", kTwo, {{"edit", "-p", "/d/a b.txt", "/d/c.txt"}}},
        {"%U takes them all", "edit %U --", kTwo, {{"edit", "/d/a b.txt", "/d/c.txt", "--"}}},
        {"no code: a file after the words, once per file", "edit --new-window", kTwo,
         {{"edit", "--new-window", "/d/a b.txt"}, {"edit", "--new-window", "/d/c.txt"}}},
        {"%% is no code", "edit 100%% %%F", {"/d/a"}, {{"edit", "100%", "%F", "/d/a"}}},
        {"no files", "edit %F %f", {}, {{"edit"}}},
        {"inside a word", "edit --file=%f --uri=%u", {"/d/a", "/d/b", "/d/c"},
         {{"edit", "--file=/d/a", "--uri=/d/b"}, {"edit", "--file=/d/c", "--uri="}}},
        {"%F inside a word gives words", "edit x%Fy", kTwo,
         {{"edit", "x/d/a b.txt", "/d/c.txty"}}},
        {"%f then %F", "edit %f %F", {"/d/a", "/d/b", "/d/c"}, {{"edit", "/d/a", "/d/b", "/d/c"}}},
        {"%i %c %k", "edit %i %c %k", {"/d/a"},
         {{"edit", "--icon", "accessories-text-editor", "Text Editor", kEntryPath, "/d/a"}}},
        {"%i inside a word", "edit x%iy", {}, {{"edit", "x--icon", "accessories-text-editory"}}},
        {"the folder and the name of files", "edit %d %N", {"/d/a", "/b", "/e/f/g"},
         {{"edit", "/d", "b", "g"}}},
        {"%D and %n", "edit %D %n", {"/d/a", "/b"}, {{"edit", "/d", "/"}}},
        {"other codes give nothing", "edit %v %m %x", {"/d/a"}, {{"edit", "/d/a"}}},
        {"a % at the end stays", "edit %", {"/d/a"}, {{"edit", "%", "/d/a"}}},
        {"a file's bytes are never read as syntax", "edit %F", {"/d/'a\" %f\\ #b"}, {{"edit", "/d/'a\" %f\\ #b"}}},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(c.runs, Read(c.exec, c.files)) << c.what;
    }
    // Without an icon %i gives no words at all, not "--icon" with an empty word after it. This
    // stands outside the table because the cases there all use the default icon.
    EXPECT_EQ((Runs{{"edit", "/d/a"}}), Read("edit %i", {"/d/a"}, "")) << "%i without an icon";
}

// The words as a shell reads them, with no expansion, after the value's own
// escapes (written here as the file has them).
TEST(DesktopExec, Words) {
    // One file keeps these cases to a single run. Where the command has no file code, the path is
    // added after its last word.
    const std::vector<std::string> file = {"/d/a"};
    // Backslashes pass three readers: the C++ literal, the value's escapes and the quoting rules.
    // Eight before the "d" here are four in the file, two after the value's escapes and one in the
    // argument, "c\d". In the same way "\\n" here is a line feed once the value is read, which is
    // why it can separate words or end a comment.
    const ExecCase cases[] = {
        {"blanks separate", "  edit \t -x  %f  ", file, {{"edit", "-x", "/d/a"}}},
        {"a line feed separates, a carriage return does not", "edit a\\nb\\rc", file,
         {{"edit", "a", "b\rc", "/d/a"}}},
        {"value escapes", "edit a\\sb c\\\\\\\\d", file, {{"edit", "a", "b", "c\\d", "/d/a"}}},
        {"\\s inside quotes", "edit \"a\\sb\"", file, {{"edit", "a b", "/d/a"}}},
        {"double quotes", "\"/opt/my edit/edit\" \"a b\" %F", file,
         {{"/opt/my edit/edit", "a b", "/d/a"}}},
        {"escapes in double quotes", "edit \"\\\\$\\\\`\\\\\\\\\\\\\"x\\\\y\"", file,
         {{"edit", "$`\\\"x\\y", "/d/a"}}},
        {"a folder with a quote", "\"/R/q\\\\\"dir/edit\" %F", file, {{"/R/q\"dir/edit", "/d/a"}}},
        {"an empty quoted word stays", "edit \"\" '' %F", file, {{"edit", "", "", "/d/a"}}},
        {"single quotes", "edit 'a b' it''s 'x\\\\y'", file,
         {{"edit", "a b", "its", "x\\y", "/d/a"}}},
        {"a backslash outside quotes", "edit a\\\\ b \\\\q", file, {{"edit", "a b", "q", "/d/a"}}},
        {"a backslash at the value's end is dropped", "edit a\\", file, {{"edit", "a", "/d/a"}}},
        {"other value escapes keep their backslash", "edit \\q \"a\\\"b\"", file,
         {{"edit", "q", "a\"b", "/d/a"}}},
        {"a comment after the file", "edit %f # the rest", file, {{"edit", "/d/a"}}},
        {"a comment to the line's end", "edit # x\\n%f", file, {{"edit", "/d/a"}}},
        {"# inside a word", "edit a#b %f", file, {{"edit", "a#b", "/d/a"}}},
        {"shell syntax is text", "edit $HOME `x` a|b a;b * ~ >o", file,
         {{"edit", "$HOME", "`x`", "a|b", "a;b", "*", "~", ">o", "/d/a"}}},
        {"a backslash and a line feed give nothing", "edit a\\\\\\nb", file,
         {{"edit", "ab", "/d/a"}}},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(c.runs, Read(c.exec, c.files)) << c.what;
    }
}

// A command that cannot start with whole arguments is refused, whatever the
// desktops would do with it.
TEST(DesktopExec, Refused) {
    // The name holds a space, so a command that let it fall apart into two words could not pass
    // for a whole argument.
    const std::vector<std::string> file = {"/d/a b"};
    // A file must arrive as an argument of its own or inside an unquoted word. Within quotes,
    // after a backslash or behind a "#" it could not, and a file added at the end would fall into
    // an open comment too. In the last case the percent sign and the quote are read together as a
    // code, so the quote stays open.
    const ExecCase cases[] = {
        {"a quote left open", "edit \"a %f", file, kRefused},
        {"a single quote left open", "edit 'a %f", file, kRefused},
        {"a backslash at the end", "edit a\\\\", file, kRefused},
        {"nothing", "  ", file, kRefused},
        {"only a comment", "#edit %f", {}, kRefused},
        {"a file code in double quotes", "edit \"--file=%f\"", file, kRefused},
        {"a file code in single quotes", "edit '--file=%f'", file, kRefused},
        {"%c in quotes", "edit \"%c\"", {}, kRefused},
        {"a code after a backslash", "edit \\\\%f", file, kRefused},
        {"a file in a comment", "edit # %f", file, kRefused},
        {"a file after a comment", "edit # no code", file, kRefused},
        {"a program made by a code", "%f", file, kRefused},
        {"a program with a code in it", "edit%k", {}, kRefused},
        {"a percent sign takes the closing quote", "edit \"100%\"", file, kRefused},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(c.runs, Read(c.exec, c.files)) << c.what;
    }
    // What gives no text in quotes is no fault.
    EXPECT_EQ((Runs{{"edit", "", "100%"}}), Read("edit \"%f\" \"100%%\"", {})) << "no file";
    // With no file to lose, a code inside a comment does no harm and the command still runs.
    EXPECT_EQ((Runs{{"edit"}}), Read("edit # %c", {})) << "%c in a comment";
}

// The command and the expected words grow side by side. The program, 200 options and one word of
// 5000 bytes make 202 words; the 100 files bring the single run to 302 arguments.
TEST(DesktopExec, NoFixedLimit) {
    std::string exec = "edit";
    std::vector<std::string> words = {"edit"};
    for (int i = 0; i < 200; ++i) {
        exec += " --option-number-" + std::to_string(i);
        words.push_back("--option-number-" + std::to_string(i));
    }
    const std::string longWord(5000, 'w');
    exec += " " + longWord + " %F";
    words.push_back(longWord);
    std::vector<std::string> files;
    for (int i = 0; i < 100; ++i) {
        files.push_back("/d/" + std::to_string(i));
    }
    words.insert(words.end(), files.begin(), files.end());
    EXPECT_EQ(Runs{words}, Read(exec, files));
    // The same files with %f give one run each, so the number of runs is not capped at a small
    // size either.
    EXPECT_EQ(100u, Read("edit %f", files).size());
}

// Relative names are joined to /work/sub and then cleaned up part by part: in "./a/./b/../c" the
// dots vanish and ".." takes "b" away, leaving /work/sub/a/c. At the root a further ".." changes
// nothing. Exactly two leading slashes are kept, while three become one, and a slash at the end is
// dropped unless it belongs to the root.
TEST(DesktopFilePath, AbsoluteAsTheDesktopGivesIt) {
    const struct {
        const char* name;
        const char* path;  // "" when there is none
    } cases[] = {
        {"a.txt", "/work/sub/a.txt"},
        {"./a/./b/../c", "/work/sub/a/c"},
        {"../up.txt", "/work/up.txt"},
        {"../../../..", "/"},
        {".//d//e/", "/work/sub/d/e"},
        {"-n.txt", "/work/sub/-n.txt"},
        {"+!touch PWNED", "/work/sub/+!touch PWNED"},
        {"/tmp/dir/", "/tmp/dir"},
        {"//x/y", "//x/y"},
        {"///z", "/z"},
        {"/..", "/"},
        {"//", "//"},
        {"", ""},
    };
    for (const auto& c : cases) {
        GrowingText out = kEmptyGrowingText;
        const bool made = DesktopFilePath("/work/sub", c.name, &out);
        // Only the empty name expects no path; the result is compared only when one was made.
        EXPECT_EQ(c.path[0] != '\0', made) << c.name;
        if (made) {
            EXPECT_STREQ(c.path, GrowingTextValue(out)) << c.name;
        }
        // The text is released whether or not a path was made, so every case starts from an empty
        // one.
        ReleaseGrowingText(&out);
    }
    GrowingText out = kEmptyGrowingText;
    // A relative name cannot be made absolute without a folder to start from, so the call must
    // fail instead of returning "a.txt" as it is.
    EXPECT_FALSE(DesktopFilePath("", "a.txt", &out)) << "no current directory";
    ReleaseGrowingText(&out);
}

}  // namespace
