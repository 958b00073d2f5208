// Settings files in UTF-16 with a byte-order mark, little- and big-endian:
// read as their text in the locale's character set (UTF-8, and code page 932
// under Shift_JIS, where a character the set lacks is a '?' for each of its
// UTF-16 units), and written in their own encoding, every other byte kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/reads/profile_kept_copy.h"

namespace {

// A text of ASCII and BMP characters as UTF-16 of the byte order, after its mark.
std::string Utf16(const std::u16string& text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

class Utf16File : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pondel-utf16-XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_LE(0, fd);
        close(fd);
        path_ = pattern;
    }
    void TearDown() override {
        ForgetKeptCopy();
        std::remove(path_.c_str());
        std::setlocale(LC_ALL, "C");
    }
    void Locale(const char* name) {
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, name)) << name << " is missing";
    }
    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Get() {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string Read(const char* section, const char* key) {
        char out[1024];
        ReadProfileText(section, key, "<default>", out, sizeof(out), path_.c_str());
        return out;
    }
    std::string Utf16(const std::u16string& text) { return ::Utf16(text, GetParam()); }

    std::string path_;
};

const std::u16string kSettings =
    u"[Pondel]\r\n  FormVisible = 3 \r\nKanji=\u8868\u793A\u30BD\r\nEmoji=\xD83D\xDE00!\r\n"
    u"Lone=a\xD800z\r\n[\u8868]\r\nKey=in a kanji section\r\n";

TEST_P(Utf16File, ReadsItsTextInTheLocalesCharacterSet) {
    Put(Utf16(kSettings));
    Locale("C.UTF-8");
    EXPECT_EQ(3, ReadProfileInt("Pondel", "FormVisible", -1, path_.c_str()));
    EXPECT_EQ("\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x82\xBD", Read("Pondel", "Kanji"));
    EXPECT_EQ("\xF0\x9F\x98\x80!", Read("pondel", "emoji"));
    EXPECT_EQ("a?z", Read("Pondel", "Lone"));
    EXPECT_EQ("in a kanji section", Read("\xE8\xA1\xA8", "Key"));
    // The program sets its locale once; the kept text is of the other set.
    Locale("ja_JP.SJIS");
    ForgetKeptCopy();
    EXPECT_EQ("\x95\x5C\x8E\xA6\x83\x5C", Read("Pondel", "Kanji"));
    EXPECT_EQ(
        "?"
        "?!",
        Read("Pondel", "Emoji"));
    EXPECT_EQ("in a kanji section", Read("\x95\x5C", "Key"));
}

TEST_P(Utf16File, AnOddLastByteIsAUnitOfItsValue) {
    Put(Utf16(u"[S]\r\nk=v") + "A");
    Locale("C.UTF-8");
    EXPECT_EQ("vA", Read("S", "k"));
    // A write completes that unit, so that what follows stays in step.
    EXPECT_TRUE(WriteProfileText("S", "added", "1", path_.c_str()));
    EXPECT_EQ(Utf16(u"[S]\r\nk=vA\r\nadded=1\r\n"), Get());
}

TEST_P(Utf16File, AWriteKeepsTheFileInItsEncoding) {
    Put(Utf16(kSettings));
    Locale("ja_JP.SJIS");
    EXPECT_TRUE(WriteProfileText("Pondel", "FormVisible", "0", path_.c_str()));
    EXPECT_TRUE(WriteProfileText("\x95\x5C", "Added", "\x92\x6C", path_.c_str()));  // 値
    EXPECT_TRUE(WriteProfileText("New", "Key", "x\\y", path_.c_str()));
    EXPECT_EQ(Utf16(u"[Pondel]\r\n  FormVisible =0\r\nKanji=\u8868\u793A\u30BD\r\n"
                    u"Emoji=\xD83D\xDE00!\r\nLone=a\xD800z\r\n[\u8868]\r\n"
                    u"Key=in a kanji section\r\nAdded=\u5024\r\n[New]\r\nKey=x\\y\r\n"),
              Get());
    EXPECT_EQ("\x92\x6C", Read("\x95\x5C", "Added"));
}

TEST_P(Utf16File, AValueWithoutAUtf16FormIsNotWritten) {
    Put(Utf16(kSettings));
    Locale("C.UTF-8");
    // Not UTF-8: a lone continuation byte.
    EXPECT_FALSE(WriteProfileText("Pondel", "Bad", "a\x80z", path_.c_str()));
    EXPECT_EQ(Utf16(kSettings), Get());
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16File, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "LittleEndian" : "BigEndian";
                         });

}  // namespace
