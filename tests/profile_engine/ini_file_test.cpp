// The INI engine's rules as tables: how a line is read, which section and
// key count, what a read returns for a value or a default, how a number is
// read, and the exact bytes of a file after a write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "profile/ini_file.h"
#include "shift_jis_locale.h"

namespace {

std::string Span(const std::string& bytes, IniSpan span) {
    return bytes.substr(span.start, span.end - span.start);
}

// A line as "section NAME", "key NAME", "key NAME=VALUE" or "blank".
std::string Describe(const std::string& bytes, const IniLine& line) {
    switch (line.kind) {
        case kIniSection:
            return "section " + Span(bytes, line.name);
        case kIniKey:
            return "key " + Span(bytes, line.name) +
                   (line.hasValue ? "=" + Span(bytes, line.value) : std::string());
        default:
            return "blank";
    }
}

std::string FirstLine(const std::string& bytes) {
    IniLine line;
    if (!ReadIniLine(bytes.data(), bytes.size(), 0, &line)) return "<no line>";
    return Describe(bytes, line);
}

struct LineCase {
    std::string line;
    std::string read;
};

TEST(IniLine, KindsNamesAndValues) {
    using namespace std::string_literals;
    const LineCase cases[] = {
        {"[Pondel]", "section Pondel"},
        {"  [ Two Words ]  ", "section Two Words"},
        {"\t[\tPattern1\t]\t", "section Pattern1"},
        {"[Default] trailing text", "section Default"},
        {"[Pattern1]]", "section Pattern1]"},  // the last ']' ends the name
        {"[Pattern2]x]", "section Pattern2]x"},
        {"[Pattern3]A=junk", "section Pattern3"},
        {"[]", "section "},
        {"[Open", "key [Open"},  // no ']': a key without '='
        {"x [Pattern4]", "key x [Pattern4]"},
        {"Key=Value", "key Key=Value"},
        {"  FormVisible  =  3  ", "key FormVisible=3"},
        {"\vExecState\f=\f-1\v", "key ExecState=-1"},
        {"Equals=a=b=c", "key Equals=a=b=c"},
        {"Empty=", "key Empty="},
        {"Spaces =    ", "key Spaces="},
        {"NoEquals", "key NoEquals"},
        {";FormVisible=9", "key ;FormVisible=9"},  // ';' starts no comment
        {"# not a comment", "key # not a comment"},
        {"=value", "key =value"},
        {"Quoted=\"v\"", "key Quoted=\"v\""},  // quotes go at the read
        {"\x1c" "Key=\x1c", "key \x1cKey=\x1c"},  // not white space
        {" \t\v\f", "blank"},
        // Names and values end at a NUL, after the white space is trimmed.
        {"ab\0cd=v"s, "key ab=v"},
        {"Cut=ab\0cd"s, "key Cut=ab"},
        {"Lead=  \0after"s, "key Lead="},
        {"Trail=value  \0  "s, "key Trail=value  "},
        {"k \0 =v"s, "key k =v"},
        {"\0Hidden=1"s, "key =1"},
        {"[Default\0junk]"s, "section Default"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(c.read, FirstLine(c.line)) << "line: " << c.line;
    }
}

// The texts of the lines, each followed by "|" and its line end.
std::string SplitLines(const std::string& bytes) {
    std::string out;
    IniLine line;
    for (size_t at = IniFirstLine(bytes.data(), bytes.size());
         ReadIniLine(bytes.data(), bytes.size(), at, &line); at = line.next) {
        out += bytes.substr(line.start, line.end - line.start) + "|";
        for (size_t i = line.end; i < line.next; ++i) out += bytes[i] == '\r' ? "CR" : "LF";
        out += " ";
    }
    return out;
}

TEST(IniLine, LineEnds) {
    EXPECT_EQ("a|CRLF b|LF c|CR d|CR |CRLF e| ", SplitLines("a\r\nb\nc\rd\r\r\ne"));
    EXPECT_EQ("a|LF |CR b| ", SplitLines("a\n\rb"));
    EXPECT_EQ("", SplitLines(""));
    EXPECT_EQ("[S]|CRLF ", SplitLines("\xEF\xBB\xBF[S]\r\n"));  // the mark is no text
    EXPECT_EQ("|CRLF \xEF\xBB\xBF|CRLF ", SplitLines("\r\n\xEF\xBB\xBF\r\n"));  // only at the start
}

TEST_F(ShiftJisLocale, SecondBytesOfDoubleByteCharactersAreNoBrackets) {
    // 0x83 0x5D is one character whose second byte is ']'.
    EXPECT_EQ("section \x83\x5D", FirstLine("[\x83\x5D]"));
    EXPECT_EQ("key [\x83\x5D", FirstLine("[\x83\x5D"));
    EXPECT_EQ("section \x83\x5D]x", FirstLine("[\x83\x5D]x]"));
}

// The value a lookup finds: its text, "<no value>" for a key without '=',
// "<missing>" when the key is not found.
std::string Lookup(const std::string& file, const char* section, const char* key) {
    IniLookup lookup;
    FindIniKey(file.data(), file.size(), section, key, &lookup);
    if (!lookup.keyFound) return "<missing>";
    if (!lookup.keyLine.hasValue) return "<no value>";
    return Span(file, lookup.keyLine.value);
}

struct LookupCase {
    const char* section;
    const char* key;
    std::string found;
};

TEST(IniLookup, WhichSectionAndKeyCount) {
    const std::string file =
        "Loose=before the first section\r\n"
        "[Pondel]\r\n"
        "FormVisible=1\r\n"
        "FormVisible=2\r\n"
        "NoValue\r\n"
        "NoValue=shadowed\r\n"
        "[Default]\r\n"
        "ExecProg=first default\r\n"
        "[PONDEL]\r\n"
        "FormVisible=4\r\n"
        "OnlyInSecond=never read\r\n"
        "[]\r\n"
        "Loose=never read\r\n"
        "Later=never read\r\n";
    const LookupCase cases[] = {
        {"Pondel", "FormVisible", "1"},           // the first line of the key
        {"pondel", "formvisible", "1"},           // ASCII case does not matter
        {" Pondel\t", "\tFormVisible ", "1"},     // requested names are trimmed
        {"Pondel", "NoValue", "<no value>"},      // a line without '=' counts
        {"Pondel", "OnlyInSecond", "<missing>"},  // later sections of a name are not read
        {"Default", "ExecProg", "first default"},
        {"Default", "FormVisible", "<missing>"},  // keys of other sections
        {"Missing", "FormVisible", "<missing>"},
        {"", "Loose", "before the first section"},
        {"", "Later", "<missing>"},  // "[]" comes after the section with the empty name
        {"Pondel", "Loose", "<missing>"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(c.found, Lookup(file, c.section, c.key)) << c.section << " / " << c.key;
    }
}

TEST_F(ShiftJisLocale, DoubleByteNamesAreComparedExactly) {
    // ア is 0x83 0x41 and ヂ 0x83 0x61: their second bytes are 'A' and 'a'.
    // Ｃ (0x82 0x62) and ｃ (0x82 0x83) differ as well.
    const std::string file =
        "[\x83\x41]\r\nKey=a\r\n[\x83\x61]\r\nKey=di\r\n"
        "[\x83\x5D]\r\n\x82\x62=full-width capital\r\n[\x83\x5D\r\nOther=no header\r\n";
    EXPECT_EQ("a", Lookup(file, "\x83\x41", "key"));
    EXPECT_EQ("di", Lookup(file, "\x83\x61", "KEY"));
    EXPECT_EQ("full-width capital", Lookup(file, "\x83\x5D", "\x82\x62"));
    EXPECT_EQ("<missing>", Lookup(file, "\x83\x5D", "\x82\x83"));
    EXPECT_EQ("no header", Lookup(file, "\x83\x5D", "Other"));
}

std::string Copy(const std::string& value, size_t size) {
    std::vector<char> out(size, 'X');
    CopyProfileValue(value.data(), value.size(), out.data(), out.size());
    return out.data();
}

struct CopyCase {
    std::string value;
    size_t size;
    std::string read;
};

TEST(ProfileValue, OnePairOfQuotesGoes) {
    const CopyCase cases[] = {
        {"\"quoted value\"", 1024, "quoted value"},
        {"'single quoted'", 1024, "single quoted"},
        {"\"  spaces inside  \"", 1024, "  spaces inside  "},
        {"\"\"", 1024, ""},
        {"\"\"twice\"\"", 1024, "\"twice\""},
        {"\"a\"b\"", 1024, "a\"b"},
        {"\"open", 1024, "\"open"},
        {"close\"", 1024, "close\""},
        {"\"", 1024, "\""},
        {"\"mixed'", 1024, "\"mixed'"},
        {"\"a\" x", 1024, "\"a\" x"},
        {"`back`", 1024, "`back`"},
    };
    for (const CopyCase& c : cases) {
        EXPECT_EQ(c.read, Copy(c.value, c.size)) << c.value;
    }
}

TEST(ProfileValue, CutToTheBuffer) {
    const CopyCase cases[] = {
        {std::string(1500, 'a'), 1024, std::string(1023, 'a')},
        {std::string(1023, 'b'), 1024, std::string(1023, 'b')},
        {std::string(1024, 'c'), 1024, std::string(1023, 'c')},
        // A quoted value that fills the buffer exactly keeps every byte.
        {"\"" + std::string(1023, 'g') + "\"", 1024, std::string(1023, 'g')},
        {"\"" + std::string(1500, 'e') + "\"", 1024, std::string(1023, 'e')},
        {"abc", 1, ""},
        {"abc", 2, "a"},
    };
    for (const CopyCase& c : cases) {
        EXPECT_EQ(c.read, Copy(c.value, c.size)) << c.value.substr(0, 20) << " in " << c.size;
    }
}

TEST_F(ShiftJisLocale, CutNeverInsideADoubleByteCharacter) {
    const std::string kanji = "\x95\x5C\x8E\xA6";  // 表示
    std::string odd = "x", even;
    for (int i = 0; i < 300; ++i) {
        odd += kanji;
        even += kanji;
    }
    const CopyCase cases[] = {
        {odd, 1024, odd.substr(0, 1023)},
        {even, 1024, even.substr(0, 1022)},
        {kanji, 2, ""},
        {kanji, 3, "\x95\x5C"},
        {kanji, 4, "\x95\x5C"},
        {kanji, 5, kanji},
        {"A\x95\x5C", 3, "A"},
        {"a\x81", 1024, "a\x81"},  // a lead byte at the end is kept when it fits
    };
    for (const CopyCase& c : cases) {
        EXPECT_EQ(c.read, Copy(c.value, c.size)) << c.value.size() << " bytes in " << c.size;
    }
}

TEST(ProfileDefault, TrailingSpacesGoButNeverTheFirstByte) {
    const struct {
        const char* def;
        size_t length;
    } cases[] = {
        {"notepad.exe $P", 14}, {"D  ", 1}, {" D ", 2}, {"  ", 1}, {" ", 1},
        {"", 0},                {"D\t", 2}, {"\"D\" ", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, ProfileDefaultLength(c.def)) << '"' << c.def << '"';
    }
}

TEST(ProfileInt, SignedDecimal) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"-1", -1},
        {"0", 0},
        {"12", 12},
        {"+5", 5},
        {"   42", 42},
        {"\x01\x1f" "6", 6},  // control bytes before the number are skipped
        {"\x7f" "6", 0},
        {"12abc", 12},
        {"12.7", 12},
        {"1e3", 1},
        {"abc", 0},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"-", 0},
        {"010", 10},
        {"0x10", 0},  // decimal only
        {"0b11", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        // Digits beyond 32 bits wrap around.
        {"2147483648", INT32_MIN},
        {"-2147483649", 2147483647},
        {"4294967295", -1},
        {"4294967297", 1},
        {"99999999999", 1215752191},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, ParseProfileInt(c.text)) << '"' << c.text << '"';
    }
}

struct WriteCase {
    std::string file;
    const char* section;
    const char* key;
    const char* value;
    std::string result;
};

std::string Write(const std::string& file, const char* section, const char* key,
                  const char* value) {
    char* bytes = nullptr;
    size_t size = 0;
    if (!BuildIniWrite(file.data(), file.size(), section, key, value, &bytes, &size)) {
        return "<refused>";
    }
    std::string result(bytes, size);
    std::free(bytes);
    return result;
}

TEST(IniWrite, EveryOtherByteStays) {
    using namespace std::string_literals;
    const WriteCase cases[] = {
        // A new file, section and key; CR LF where the file has no line end.
        {"", "Pondel", "Version", "0.21", "[Pondel]\r\nVersion=0.21\r\n"},
        {"", " Two Words ", " Key\t", "v", "[Two Words]\r\nKey=v\r\n"},
        {"[S]\r\nk=\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        // A key's line keeps its name and spacing before the '='.
        {"; c\r\n[S]\r\n  k = old  \r\nx=1\r\n", "s", "K", "new",
         "; c\r\n[S]\r\n  k =new\r\nx=1\r\n"},
        {"[S]\r\nk=1\r\nk=2\r\n", "S", "k", "3", "[S]\r\nk=3\r\nk=2\r\n"},
        {"[S]\r\nNoEq  \r\n", "S", "noeq", "v", "[S]\r\nNoEq=v\r\n"},
        {"[S]\r\nk=1", "S", "k", "2", "[S]\r\nk=2"},
        {"[S]\r\na=\0x\r\nb=1\r\n"s, "S", "b", "2", "[S]\r\na=\0x\r\nb=2\r\n"s},
        // A new key goes after the section's last non-blank line.
        {"[S]\r\na=1\r\n\r\n[T]\r\nx=1\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nx=1\r\n"},
        {"[S]\r\n; last\r\n\r\n", "S", "b", "2", "[S]\r\n; last\r\nb=2\r\n\r\n"},
        {"[S]", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
        {"[S]\ra=1\r", "S", "k", "v", "[S]\ra=1\rk=v\r"},
        {"[S]\na=1\n[T]\n[s]\nc=3\n", "S", "b", "2", "[S]\na=1\nb=2\n[T]\n[s]\nc=3\n"},
        // A new section goes at the end.
        {"[S]\na=1\n", "T", "k", "v", "[S]\na=1\n[T]\nk=v\n"},
        {"[S]\r\na=1", "T", "k", "v", "[S]\r\na=1\r\n[T]\r\nk=v\r\n"},
        {"\r\n  \r\n", "T", "k", "v", "\r\n  \r\n[T]\r\nk=v\r\n"},
        // The section with the empty name: the lines before the first header.
        {"x=1\n[S]\n", "", "y", "2", "x=1\ny=2\n[S]\n"},
        {"[S]\n", "", "y", "2", "y=2\n[S]\n"},
        {"\xEF\xBB\xBF[S]\r\n", "", "y", "2", "\xEF\xBB\xBFy=2\r\n[S]\r\n"},
        {"\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
        // Writes that would not read back as they were meant.
        {"[S]\r\n", "S", "k", "a\r\n[T]", "<refused>"},
        {"[S]\r\n", "S", "k", "a\nb", "<refused>"},
        {"[S]\r\n", "S\rT", "k", "v", "<refused>"},
        {"[S]\r\n", "S\r\n", "k", "v", "[S]\r\nk=v\r\n"},  // trimmed like any name
        {"[S]\r\n", "S", "k=x", "v", "<refused>"},
        {"[S]\r\n", "S", " [x]", "v", "<refused>"},
        {"[S]\r\n", "S", "[x", "v", "[S]\r\n[x=v\r\n"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(c.result, Write(c.file, c.section, c.key, c.value))
            << "file: " << c.file << " write: [" << c.section << "] " << c.key << "=" << c.value;
    }
}

TEST_F(ShiftJisLocale, AHeaderCutShortByALeadByteIsRefused) {
    // "[\x83]" would read as a key: the ']' is the lead byte's second byte.
    EXPECT_EQ("<refused>", Write("[S]\r\n", "\x83", "k", "v"));
    EXPECT_EQ("[S]\r\n[\x83\x5D]\r\nk=v\r\n", Write("[S]\r\n", "\x83\x5D", "k", "v"));
    EXPECT_EQ("[S]\r\nk\x83=v\r\n", Write("[S]\r\n", "S", "k\x83", "v"));
}

}  // namespace
