// Reading a command line by the Windows convention, one row per rule. The
// expected vectors are what CommandLineToArgvW gives for the same lines under
// Wine (code page 932), with two exceptions: for the empty line it names the
// calling program, where we have no program at all; and a lead byte with no
// valid second byte after it comes back from the system's conversion as one
// '・', where we keep the bytes (one character either way).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "text/windows_command_line.h"

namespace {

// One row drives one run of the parameterized test: commandLine goes through Split and the result
// is compared with arguments, while name only labels the run.
struct SplitCase {
    // Must stay unique after the name generator turns every character other than a letter or digit
    // into '_', because GoogleTest refuses duplicate parameter names.
    const char* name;
    const char* commandLine;
    // The program comes first, so only the empty line expects an empty vector.
    std::vector<std::string> arguments;
};

// Quote rows are easiest to check by tracing them. In p """" x the first quote opens a stretch,
// the next two give one literal quote and end it, and the fourth opens another that runs to the
// end, so the argument is a quote followed by " x". Where a hex escape is followed by a letter
// such as a, the literal is split in two, since the compiler would otherwise read that letter as
// another hex digit.
const SplitCase kSplitCases[] = {
    {"empty line has no program", "", {}},
    {"program only", "p", {"p"}},
    {"runs of spaces and tabs separate", "p  a\t\tb \t c", {"p", "a", "b", "c"}},
    {"trailing blanks end nothing", "p a  \t", {"p", "a"}},
    {"other control bytes are no blanks", "p a\nb c\rd e\vf", {"p", "a\nb", "c\rd", "e\vf"}},
    {"leading blank gives an empty program", " p a", {"", "p", "a"}},
    {"blank alone is an empty program", "\t", {""}},

    {"quoted program runs to the next quote", "\"C:\\Program Files\\p.exe\" a",
     {"C:\\Program Files\\p.exe", "a"}},
    {"argument begins right after quoted program", "\"p q\"x y", {"p q", "x", "y"}},
    {"quote after quoted program opens a stretch", "\"p\"\" a", {"p", " a"}},
    {"backslash in quoted program is ordinary", "\"C:\\dir\\\"x\" y", {"C:\\dir\\", "x y"}},
    {"unclosed quoted program takes the line", "\"p a b", {"p a b"}},
    {"empty quoted program", "\"\" a", {"", "a"}},
    {"bare program keeps quotes and backslashes", "p\\\"q r\"s t", {"p\\\"q", "rs t"}},

    {"quotes keep blanks", "p \"a b\tc\" d", {"p", "a b\tc", "d"}},
    {"stretches join with bare text", "p a\"b c\"d \"e\"f", {"p", "ab cd", "ef"}},
    {"empty quotes give empty arguments", "p \"\" a \"\"", {"p", "", "a", ""}},
    {"unclosed stretch runs to the end", "p \"a b", {"p", "a b"}},
    {"one backslash escapes a quote", "p a\\\"b \"c\\\" d\"", {"p", "a\"b", "c\" d"}},
    {"escaped quote opens no stretch", "p \\\"a b", {"p", "\"a", "b"}},
    {"two backslashes before a quote give one", "p a\\\\\"b c\" d", {"p", "a\\b c", "d"}},
    {"three backslashes give one and a quote", "p a\\\\\\\"b c", {"p", "a\\\"b", "c"}},
    {"four backslashes give two", "p \"a\\\\\\\\\" b", {"p", "a\\\\", "b"}},
    {"quoted folder ends in a doubled backslash", "p \"C:\\dir\\\\\" x", {"p", "C:\\dir\\", "x"}},
    {"single trailing backslash swallows the quote", "p \"C:\\dir\\\" x", {"p", "C:\\dir\" x"}},
    {"backslashes elsewhere are ordinary", "p C:\\a\\\\b \\\\srv\\x a\\ b\\\\",
     {"p", "C:\\a\\\\b", "\\\\srv\\x", "a\\", "b\\\\"}},

    // Inside a stretch, "" is a literal quote and ends the stretch.
    {"doubled quote inside ends the stretch", "p \"a\"\"b c\" d", {"p", "a\"b", "c d"}},
    {"doubled quote then bare blank", "p \"abc\"\" x y\"", {"p", "abc\"", "x", "y"}},
    {"three quotes give one", "p \"\"\" x", {"p", "\"", "x"}},
    {"four quotes reopen the stretch", "p \"\"\"\" x", {"p", "\" x"}},
    {"five quotes close it again", "p \"\"\"\"\" x", {"p", "\"", "x"}},
    {"doubled quote outside is an empty stretch", "p a\"\"b c", {"p", "ab", "c"}},
    {"even backslashes before a doubled quote", "p \"a\\\\\"\"b\" c", {"p", "a\\\"b c"}},
    {"odd backslashes before a doubled quote", "p \"a\\\"\"b\" c", {"p", "a\"b c"}},

    {"shell syntax is text", "p $HOME `id` $(x) ; & | > * %P% ^ -rf",
     {"p", "$HOME", "`id`", "$(x)", ";", "&", "|", ">", "*", "%P%", "^", "-rf"}},

    // ソ is 0x83 0x5C: its second byte is no backslash before a quote.
    {"so before a closing quote", "p \"\x83\x5C\" x", {"p", "\x83\x5C", "x"}},
    {"so before a bare quote", "p \x83\x5C\"a b\"", {"p", "\x83\x5C" "a b"}},
    {"so then a real escape", "p \"\x83\x5C\\\" x\" y", {"p", "\x83\x5C\" x", "y"}},
    {"so ends a quoted program", "\"C:\\\x83\x5C\" a", {"C:\\\x83\x5C", "a"}},
    {"lead byte takes a quote", "p a\x81\"b c", {"p", "a\x81\"b", "c"}},
    {"lead byte takes a blank", "p a\x81 b", {"p", "a\x81 b"}},
    {"lone lead byte at the end", "p a\x81", {"p", "a\x81"}},
    {"lone lead byte ends a bare program", "\x81", {"\x81"}},
};

std::vector<std::string> Split(const char* commandLine) {
    WindowsArguments arguments;
    EXPECT_EQ(1, SplitWindowsArguments(commandLine, &arguments));
    // Copies the strings out while the list still exists; the returned vector must not depend on
    // it after the release below.
    std::vector<std::string> got(arguments.values, arguments.values + arguments.count);
    // The list ends in a null entry like argv, so values holds count + 1 pointers, even for the
    // empty line.
    EXPECT_EQ(nullptr, arguments.values[arguments.count]);
    ReleaseWindowsArguments(&arguments);
    return got;
}

class SplitWindowsArgumentsTest : public testing::TestWithParam<SplitCase> {
protected:
    // The fake platform is shared state, and one test below switches shiftJis off; resetting
    // before every row keeps the lead byte rows independent of test order.
    void SetUp() override { ResetFake(); }
};

TEST_P(SplitWindowsArgumentsTest, GivesTheArguments) {
    EXPECT_EQ(GetParam().arguments, Split(GetParam().commandLine));
}

INSTANTIATE_TEST_SUITE_P(Rules, SplitWindowsArgumentsTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "program only" becomes "program_only".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values other than EOF, which a plain char can hold.
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// The same line gives two arguments in the table. Here 0x83 stands alone and 0x5C escapes the
// second quote, so the stretch stays open and takes " x" as well.
TEST(SplitWindowsArguments, WithoutLeadBytesTheSecondByteOfSoIsABackslash) {
    ResetFake();
    // Has to follow ResetFake, which would otherwise undo it.
    Fake().shiftJis = 0;
    EXPECT_EQ((std::vector<std::string>{"p", "\x83\" x"}), Split("p \"\x83\x5C\" x"));
}

TEST(SplitWindowsArguments, HasNoLimitOfItsOwn) {
    ResetFake();
    std::string huge(100000, 'x');
    // The joined temporary lives until the whole statement ends, so the pointer from c_str() stays
    // valid throughout Split.
    EXPECT_EQ((std::vector<std::string>{"p", huge, "y"}), Split(("p \"" + huge + "\" y").c_str()));
    std::string many = "p";
    std::vector<std::string> expected = {"p"};
    for (int i = 0; i < 5000; ++i) {
        // The blank inside the quotes makes a lost quote state show up as extra arguments, not
        // just as a different length.
        many += " \"a b\"";
        expected.push_back("a b");
    }
    EXPECT_EQ(expected, Split(many.c_str()));
}

// The program token, which the convention, Pondel's own reading and the
// start's program choice read alike, and the pieces the start tries of an
// unquoted one.
TEST(ProgramToken, TheTokenAndThePiecesOfAnUnquotedOne) {
    ResetFake();
    struct TokenCase {
        const char* line;
        const char* name;
        const char* rest;
        std::vector<std::string> pieces;  // unquoted: each piece the start tries
    };
    const TokenCase cases[] = {
        {"p a b", "p", " a b", {"p", "p a", "p a b"}},
        {"C:\\My Tools\\v.exe\t$P", "C:\\My", " Tools\\v.exe\t$P",
         {"C:\\My", "C:\\My Tools\\v.exe", "C:\\My Tools\\v.exe\t$P"}},
        {"p  a", "p", "  a", {"p", "p ", "p  a"}},
        {"\"C:\\My Tools\\v.exe\" a", "C:\\My Tools\\v.exe", " a", {}},
        {"\"a b\"c d", "a b", "c d", {}},
        {"\"unclosed a", "unclosed a", "", {}},
        {"\"\" a", "", " a", {}},
        {"", "", "", {""}},
        {" p", "", " p", {" p"}},  // nothing is passed over first
        // A double-byte character whose second byte is 0x5C or 0x20 stays
        // whole.
        {"\"\x83\x5C\" a", "\x83\x5C", " a", {}},
        {"\x81\x20x y", "\x81\x20x", " y", {"\x81\x20x", "\x81\x20x y"}},
    };
    for (const TokenCase& c : cases) {
        const ProgramToken token = ReadProgramToken(c.line, true);
        EXPECT_EQ(c.name, std::string(c.line + token.nameStart, token.nameLength)) << c.line;
        EXPECT_STREQ(c.rest, c.line + token.end) << c.line;
        EXPECT_EQ(c.line[0] == '"', token.quoted) << c.line;
        if (!token.quoted) {
            std::vector<std::string> pieces;
            for (long end = NextProgramPieceEnd(c.line, -1); end >= 0;
                 end = NextProgramPieceEnd(c.line, end)) {
                pieces.emplace_back(c.line, static_cast<size_t>(end));
            }
            EXPECT_EQ(c.pieces, pieces) << c.line;
        }
    }
    // Without lead bytes (a UTF-8 text), a quote after 0x83 closes the token.
    EXPECT_EQ(1u, ReadProgramToken("\"\x83\" x\"", false).nameLength);
}

TEST(LastWindowsArgument, ReadsTheLastEntryOfAList) {
    ResetFake();
    struct LastCase {
        const char* arguments;
        int result;
        const char* last;
    };
    // The row with "a\"b" tells the two rule sets apart: read as a program, the first token would
    // end right after the backslash and the last argument would come out as b cd instead of c"d.
    const LastCase cases[] = {
        {"\"C:\\A\\x.txt\"", 1, "C:\\A\\x.txt"},
        {"\"C:\\A\\x y.txt\" \"C:\\B\\dir\\\\\"", 1, "C:\\B\\dir\\"},
        {"C:\\A\\X~1.TXT C:\\B\\Y.TXT  ", 1, "C:\\B\\Y.TXT"},
        // No program token here: a leading quote follows the argument rules.
        {"\"a\\\"b\" \"c\"\"d\"", 1, "c\"d"},
        {"\"C:\\\x83\x5C\"", 1, "C:\\\x83\x5C"},
        {"", 0, ""},
        {" \t ", 0, ""},
    };
    for (const LastCase& c : cases) {
        // Prefilled so that the rows expecting 0 also prove that the buffer is overwritten with an
        // empty string.
        char out[64] = "unchanged";
        EXPECT_EQ(c.result, LastWindowsArgument(c.arguments, out, sizeof(out))) << c.arguments;
        EXPECT_STREQ(c.last, out) << c.arguments;
    }
}

// Checks the exact boundary: six bytes hold five characters and the terminator, so 123456 fails
// and 12345 fits. On failure the result is neither a truncated 12345 nor the earlier argument a.
TEST(LastWindowsArgument, ArgumentThatDoesNotFitGivesNothing) {
    ResetFake();
    char out[6] = "xxxxx";
    EXPECT_EQ(0, LastWindowsArgument("a \"123456\"", out, sizeof(out)));
    EXPECT_STREQ("", out);
    EXPECT_EQ(1, LastWindowsArgument("a \"12345\"", out, sizeof(out)));
    EXPECT_STREQ("12345", out);
}

}  // namespace
