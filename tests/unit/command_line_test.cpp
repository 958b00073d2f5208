// The program's command-line rules, one row per rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/windows_command_line.h"
#include "fake_platform.h"

namespace {

// Runs SplitCommandLine over a table of raw command lines and compares the arguments it returns
// with the expected list. A row travels as the test parameter into one shared body, which checks
// argv[0], the arguments and the closing null, then frees the vector. Which bytes count as lead
// bytes comes from the fake platform, so the fake has to be reset before a split.
struct SplitCase {
    const char* name;
    const char* commandLine;
    std::vector<std::string> arguments;  // after argv[0]
};

// In `p "C:\dir\" next` the backslash and quote together give a plain quote, so the stretch never
// closes and one argument, `C:\dir" next`, comes out. With two backslashes the first stays as it
// is and the second joins the quote: `a\\"b c"` gives `a\"b` and `c`.
const SplitCase kSplitCases[] = {
    {"program only", "pondel.exe", {}},
    {"leading blanks before program", " \t pondel.exe a", {"a"}},
    {"quoted program with spaces", "\"C:\\Program Files\\pondel.exe\" a b", {"a", "b"}},
    {"text right after quoted program is an argument", "\"C:\\p\\pondel.exe\"x y", {"x", "y"}},
    {"unclosed quoted program swallows the line", "\"C:\\p\\pondel.exe a b", {}},
    {"runs of spaces and tabs", "p  a \t\t b   ", {"a", "b"}},
    {"quoted stretch keeps blanks", "p \"a b\tc\" d", {"a b\tc", "d"}},
    {"stretch runs to end of line", "p \"a b", {"a b"}},
    {"stretches join without blank", "p a\"b c\"d \"e\"\"f\"", {"ab cd", "ef"}},
    {"empty quotes give an empty argument", "p \"\" a \"\"", {"", "a", ""}},
    {"backslash before quote is a quote", "p a\\\"b", {"a\"b"}},
    {"backslash-quote does not open a stretch", "p \\\"a b", {"\"a", "b"}},
    {"backslash-quote does not close a stretch", "p \"C:\\dir\\\" x\" y", {"C:\\dir\" x", "y"}},
    {"quoted path ending in backslash runs on", "p \"C:\\dir\\\" next", {"C:\\dir\" next"}},
    {"other backslashes are ordinary", "p C:\\a\\b \\\\server\\x", {"C:\\a\\b", "\\\\server\\x"}},
    {"two backslashes before quote", "p a\\\\\"b c\"", {"a\\\"b", "c"}},
    {"wildcards are not expanded", "p *.txt ?", {"*.txt", "?"}},
    {"settings option", "p //cC:\\x.ini f", {"//cC:\\x.ini", "f"}},
    // ソ is 0x83 0x5C: its second byte is never a backslash before a quote.
    {"lead byte takes a backslash", "p \"\x83\x5C\" x", {"\x83\x5C", "x"}},
    {"lead byte takes a quote", "p a\x81\"b c", {"a\x81\"b", "c"}},
    {"lead byte takes a space", "p a\x81 b", {"a\x81 b"}},
    {"lead byte at the end stands alone", "p a\x81", {"a\x81"}},
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {
protected:
    // The reset restores shiftJis to true, which the lead byte rows depend on.
    void SetUp() override { ResetFake(); }
};

TEST_P(SplitCommandLineTest, GivesTheArguments) {
    const SplitCase& c = GetParam();
    ArgVector args;
    ASSERT_EQ(1, SplitCommandLine(c.commandLine, "C:\\Tools\\Pondel.exe", &args));
    // Must stop the test when it fails: the range from argv + 1 to argv + argc below is valid only
    // with at least one element.
    ASSERT_GE(args.argc, 1);
    // argv[0] is the path passed in as the second parameter, not the program text of the command
    // line.
    EXPECT_STREQ("C:\\Tools\\Pondel.exe", args.argv[0]);
    std::vector<std::string> got(args.argv + 1, args.argv + args.argc);
    EXPECT_EQ(c.arguments, got);
    EXPECT_EQ(nullptr, args.argv[args.argc]);
    ReleaseArgVector(&args);
}

INSTANTIATE_TEST_SUITE_P(Rules, SplitCommandLineTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "backslash-quote" becomes "backslash_quote". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(SplitCommandLine, WithoutLeadBytesAQuoteAfterAHighByteIsAQuote) {
    ResetFake();
    // Makes 0x81 an ordinary byte, so the quote after it opens a stretch that keeps the blank. The
    // same start of line gives two arguments in the table.
    Fake().shiftJis = 0;
    ArgVector args;
    ASSERT_EQ(1, SplitCommandLine("p a\x81\"b c\"", "self", &args));
    ASSERT_EQ(2, args.argc);
    // The literal is split because `\x81b` would be read as one longer hex escape.
    EXPECT_STREQ("a\x81" "b c", args.argv[1]);
    ReleaseArgVector(&args);
}

}  // namespace
