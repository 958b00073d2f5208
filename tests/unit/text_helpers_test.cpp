// The shared text helpers: where a path's last component starts, the settings
// file's stem, and the bounded copy that never cuts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fake_platform.h"
#include "settings/replace_extension.h"
#include "text/bidi_controls.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "text/numbered_name.h"

namespace {

struct StartCase {
    const char* text;
    size_t start;
};

TEST(FileNameStart, FindsTheLastComponent) {
    ResetFake();
    const StartCase cases[] = {
        {"", 0},
        {"name.txt", 0},
        {"C:\\A\\x.txt", 5},
        {"C:/A/x.txt", 5},
        {"C:\\A/mixed\\x", 11},
        {"C:\\A\\dir\\", 5},  // a trailing separator belongs to the last component
        {"\\", 0},
        {"\"C:\\A\\x.txt\" \"C:\\B\\y.txt\"", 19},
        {"C:\\\x83\x5C\\x", 6},  // ソ's second byte is no separator
        {"C:\\\x83\x5C", 3},     // ... nor at the end
        {"C:\\\x83\x5Cx", 3},    // ... nor before a tail without separator
        {"C:\\dir\\\x83", 7},    // a lone lead byte at the end
    };
    for (const StartCase& c : cases) {
        EXPECT_EQ(c.start, FileNameStart(c.text)) << c.text;
    }
}

struct ExtensionCase {
    const char* name;
    const char* result;
};

TEST(ReplaceExtension, EndsTheNameWithADotAndNoExtension) {
    ResetFake();
    const ExtensionCase cases[] = {
        {"C:\\Tools\\Pondel.exe", "C:\\Tools\\Pondel."},
        {"C:\\Tools\\Pondel", "C:\\Tools\\Pondel."},
        {"C:\\Tools\\Pondel.", "C:\\Tools\\Pondel."},
        {"C:\\Tools\\a.b.exe", "C:\\Tools\\a.b."},
        {"C:\\my.tools\\Pondel", "C:\\my.tools\\Pondel."},  // a folder's dot is no extension
        {"/home/u/.local/bin/pondel", "/home/u/.local/bin/pondel."},
        {"C:\\my.tools/Pondel", "C:\\my.tools/Pondel."},
        {"pondel", "pondel."},
        {"C:\\\x83\x2E\\x", "C:\\\x83\x2E\\x."},  // 0x2E after a lead byte is no dot
        {"C:\\x\x83\x2E", "C:\\x\x83\x2E."},
    };
    for (const ExtensionCase& c : cases) {
        char name[64];
        std::strcpy(name, c.name);
        EXPECT_EQ(1, ReplaceExtension(name, sizeof(name)));
        EXPECT_STREQ(c.result, name) << c.name;
    }
}

TEST(ReplaceExtension, ReportsNoRoomForTheDot) {
    ResetFake();
    char name[8] = "pondelx";
    EXPECT_EQ(0, ReplaceExtension(name, sizeof(name)));
    EXPECT_STREQ("pondelx", name);
}

TEST(BoundedText, NeverWritesPastTheBufferAndNeverCuts) {
    char buffer[8] = "abc";
    EXPECT_EQ(1, AppendText(buffer, sizeof(buffer), "defg"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_EQ(0, AppendText(buffer, sizeof(buffer), "h"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_EQ(0, CopyText(buffer, sizeof(buffer), "12345678"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_EQ(1, CopyText(buffer, sizeof(buffer), "1234567"));
    EXPECT_STREQ("1234567", buffer);
}

// The pattern stage's names, as snprintf writes them: every number, and cut
// where snprintf cuts.
TEST(FormatNumberedName, WritesWhatSnprintfWrites) {
    const int numbers[] = {0, 1, 9, 10, 99, 100, 12345, 2147483647, -1, -10, -2147483647 - 1};
    const char* const formats[] = {"Pattern%d", "MaskStr%d", "%d", "a%db"};
    for (const char* format : formats) {
        for (int number : numbers) {
            for (size_t size : {size_t{1}, size_t{2}, size_t{8}, size_t{9}, size_t{10}, size_t{32}}) {
                char expected[32];
                char written[32];
                std::snprintf(expected, size, format, number);
                std::memset(written, 'x', sizeof(written));
                FormatNumberedName(written, size, format, number);
                EXPECT_STREQ(expected, written) << format << " " << number << " in " << size;
            }
        }
    }
}

}  // namespace

TEST(BidiControls, AreTheEmbeddingsOverridesIsolatesAndMarksAlone) {
    // (UTF-8 text, the length of the bidi control at its start)
    const struct {
        const char* utf8;
        size_t length;
    } cases[] = {
        {"\u202A", 3}, {"\u202E", 3}, {"\u2066", 3}, {"\u2069", 3}, {"\u200E", 3},
        {"\u200F", 3}, {"\u061C", 2}, {"\u2029", 0}, {"\u202F", 0}, {"\u2065", 0},
        {"\u206A", 0}, {"\u200D", 0}, {"\u061B", 0}, {"e", 0},      {"\xE2\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, Utf8BidiControlLength(c.utf8, std::strlen(c.utf8), 0)) << c.utf8;
    }
    const char16_t text[] = u"a\u202Eb\u2069";
    char16_t shown[32] = {};
    const size_t length = EscapeUtf16BidiControls(text, 4, nullptr);
    EXPECT_EQ(length, EscapeUtf16BidiControls(text, 4, shown));
    EXPECT_EQ(std::u16string(u"a\\u202eb\\u2069"), std::u16string(shown, length));
}
