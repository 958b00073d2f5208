// The key-file reader of desktop entries and the desktops' lists: which files
// it refuses whole, and how keys, strings, lists, booleans and translated
// keys read. Each case was checked against GLib's own reader.
#include "text/desktop_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The group name is copied out of the KeyFile, so it can still be compared after the file is
// released. No group at all becomes an empty string; a test that must tell a null pointer from an
// empty name looks at the KeyFile itself.
struct Read {
    bool read;
    std::string firstGroup;
};

// The size goes in with the bytes, so a NUL inside the text reaches the reader instead of ending
// it. The first group is looked at after a refused read too, so ReadKeyFile must leave that
// pointer null or valid either way. The caller keeps the KeyFile and must release it.
Read ReadText(const std::string& text, KeyFile* file) {
    const bool read = ReadKeyFile(text.data(), text.size(), file);
    return {read, file->firstGroup != nullptr ? file->firstGroup : ""};
}

// The text is a std::string because one case holds a NUL: "[A\0B]\n" is built with its length of
// 6, where a plain literal would stop after "[A".
struct RefusedCase {
    const char* what;
    std::string text;
};

TEST(KeyFile, RefusesTheFilesGLibRefusesWhole) {
    // Two good keys stand before the fault in the cases that append to this text. With "junk line"
    // added, Type and Exec have already been passed when the reader meets the bad line, and the
    // key count must still end as 0.
    const std::string entry = "[Desktop Entry]\nType=Application\nExec=edit %F\n";
    const RefusedCase cases[] = {
        {"a line without '='", entry + "junk line\n"},
        {"an unclosed group", entry + "[Other\n"},
        {"a key before the first group", "X=1\n" + entry},
        {"a byte-order mark before the first group", "\xEF\xBB\xBF" + entry},
        {"a byte-order mark before a later group", entry + "\xEF\xBB\xBF[Other]\nA=b\n"},
        {"text after a group's ']'", "[Desktop Entry]x\nType=Application\n"},
        {"a form feed after a group's ']'", "[Desktop Entry]\f\nType=Application\n"},
        {"an empty group name", entry + "[]\nx=1\n"},
        {"a '[' in a group name", entry + "[A[B]\nx=1\n"},
        {"a ']' in a group name", entry + "[A]B]\nx=1\n"},
        {"a control character in a group name", entry + "[A\x01" "B]\nx=1\n"},
        {"a NUL in a group header", entry + std::string("[A\0B]\n", 6)},
        {"an empty key", entry + "=x\n"},
        {"a ']' in a key", entry + "X]=1\n"},
        {"an unclosed locale", entry + "Name[de=x\n"},
        {"text after a locale", entry + "Name[de]x=x\n"},
        {"a space in a locale", entry + "Name[de DE]=x\n"},
        {"a space before a locale", entry + "Name [de]=x\n"},
        {"a vertical tab before a line", "\v" + entry},
        {"a line of a vertical tab", entry + "\v\n"},
        {"a group header cut by a lone carriage return", "[Desktop Entry]\rType=Application\r"},
    };
    for (const RefusedCase& c : cases) {
        KeyFile file;
        EXPECT_FALSE(ReadText(c.text, &file).read) << c.what;
        EXPECT_EQ(0, file.keyCount) << c.what;
        // A refused file is released like one that was read, so ReleaseKeyFile has to accept what
        // a failed read leaves behind.
        ReleaseKeyFile(&file);
    }
}

// A null value expects the lookup to find nothing, which is a different result from a key whose
// value is empty.
struct ValueCase {
    const char* what;
    std::string text;
    const char* key;
    const char* value;  // null: no such key
};

TEST(KeyFile, ReadsKeysAsGLibReadsThem) {
    const ValueCase cases[] = {
        {"blanks around '=' passed over, after the value kept", "[G]\nExec \t= \t edit %F  \n",
         "Exec", "edit %F  "},
        {"blanks before a key and a group", "  [G]\n\t  Exec=edit\n", "Exec", "edit"},
        {"form feed and carriage return are blanks too", "\r[G]\n\fExec\r=\fedit\n", "Exec", "edit"},
        {"spaces and tabs after a group's ']'", "[G] \t\nExec=edit\n", "Exec", "edit"},
        {"lines ended by CR LF", "[G]\r\nExec=edit %F\r\n", "Exec", "edit %F"},
        {"a carriage return at the end of the file stays", "[G]\nExec=edit\r", "Exec", "edit\r"},
        {"a vertical tab is text", "[G]\nExec=\vedit\n", "Exec", "\vedit"},
        {"a key given twice has its last value", "[G]\nExec=first\nExec=last\n", "Exec", "last"},
        {"a group given twice is one group",
         "[G]\nExec=first\n[Other]\nExec=other\n[G]\nExec=last\n", "Exec", "last"},
        {"indented comments and empty lines", "# c\n\n[G]\n  # Exec=no\n\nExec=edit\n", "Exec",
         "edit"},
        {"a NUL ends the line's text", std::string("[G]\nExec=ed\0it\n", 15), "Exec", "ed"},
        {"spaces inside a key, control characters too", "[G]\nMy Key\x01=v\n", "My Key\x01", "v"},
        {"the first '=' ends the key", "[G]\nA=B=C\n", "A", "B=C"},
        {"a locale of letters, digits, - _ . @", "[G]\nName[sr_RS.UTF-8@latin-x]=n\n",
         "Name[sr_RS.UTF-8@latin-x]", "n"},
        {"an empty locale", "[G]\nName[]=n\n", "Name[]", "n"},
        {"keys are told apart by letter case", "[G]\nexec=edit\n", "Exec", nullptr},
    };
    for (const ValueCase& c : cases) {
        KeyFile file;
        // A refused text ends the test here, because a lookup in it would tell nothing about how
        // keys are read.
        ASSERT_TRUE(ReadText(c.text, &file).read) << c.what;
        const char* value = KeyFileValue(file, "G", c.key);
        if (c.value == nullptr) {
            EXPECT_EQ(nullptr, value) << c.what;
        } else {
            ASSERT_NE(nullptr, value) << c.what;
            EXPECT_STREQ(c.value, value) << c.what;
        }
        ReleaseKeyFile(&file);
    }
}

// Desktop Entry is present here but comes second, so the reader must report the group that comes
// first, not the one it might be looking for.
TEST(KeyFile, TheFirstGroupIsTheFilesFirst) {
    KeyFile file;
    EXPECT_EQ("Other", ReadText("# c\n[Other]\nA=1\n[Desktop Entry]\nType=Application\n", &file).firstGroup);
    ReleaseKeyFile(&file);
    // Two empty lines make a valid file without groups: the read succeeds and the first group
    // stays null.
    const Read empty = ReadText("\n\n", &file);
    EXPECT_TRUE(empty.read);
    EXPECT_EQ(nullptr, file.firstGroup);
    ReleaseKeyFile(&file);
}

// KeyFileString hands over memory that the caller frees, or null when the value is no valid
// string. "(none)" keeps that null apart from an empty result, and free accepts null.
std::string StringOf(const char* value) {
    char* text = KeyFileString(value);
    std::string out = text != nullptr ? text : "(none)";
    std::free(text);
    return out;
}

TEST(KeyFile, StringsResolveTheirEscapes) {
    EXPECT_EQ("a b\tc\nd\re\\f", StringOf("a\\sb\\tc\\nd\\re\\\\f"));
    EXPECT_EQ("a\\qb", StringOf("a\\qb"));  // not an escape: kept
    // A lone backslash at the end has nothing to escape and is dropped.
    EXPECT_EQ("edit %F", StringOf("edit %F\\"));
    // In UTF-8 the byte E9 opens a three-byte character, and here nothing follows it.
    EXPECT_EQ("(none)", StringOf("caf\xE9"));  // not UTF-8: no string
    EXPECT_EQ("日本語", StringOf("日本語"));
}

// The items come back as one block, each ended by its own NUL, with their number in count. A null
// block means a refused list; count must then be 0, or the loop below would read through the null
// pointer.
std::vector<std::string> ListOf(const char* value) {
    int count = 0;
    char* items = KeyFileList(value, &count);
    std::vector<std::string> out;
    if (items == nullptr) {
        out.push_back("(none)");
    }
    // Each step passes the item and its NUL: for "a" and "b" the block is a, NUL, b, NUL, and the
    // first step is 1 + 1 = 2 bytes.
    for (const char* item = items; count-- > 0; item += std::string(item).size() + 1) {
        out.push_back(item);
    }
    std::free(items);
    return out;
}

TEST(KeyFile, ListsSplitAtSemicolons) {
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a.desktop", "b.desktop"}), ListOf("a.desktop;b.desktop;"));
    // Empty items are left out, wherever the extra semicolons stand.
    EXPECT_EQ((V{"a", "b"}), ListOf(";;a;;b"));
    EXPECT_EQ((V{"a;b", "c d"}), ListOf("a\\;b;c\\sd"));
    EXPECT_EQ((V{" a ", " b"}), ListOf(" a ; b"));
    // An empty value is a valid list of no items, not a refused one.
    EXPECT_EQ((V{}), ListOf(""));
    // Lists are stricter than single strings: the unknown escape in "a\qb" and the backslash at
    // the end refuse the whole list, while KeyFileString accepts both.
    for (const char* refused : {"a\\qb;c", "a;b\\", "a\xFF;b"}) {
        EXPECT_EQ((V{"(none)"}), ListOf(refused)) << refused;
    }
}

TEST(KeyFile, BooleansAreTrueOrOneWithBlanksAfter) {
    for (const char* yes : {"true", "1", "true ", "true\t", "1 "}) {
        EXPECT_TRUE(KeyFileTrue(yes)) << yes;
    }
    // The whole word must match in lower case, and a vertical tab does not count as a blank after
    // it.
    for (const char* no : {"false", "0", "True", "TRUE", "yes", "01", "true\v", "true;", ""}) {
        EXPECT_FALSE(KeyFileTrue(no)) << no;
    }
}

// The order in which translated keys are tried: each one there is taken,
// then left out of the file to find the next.
std::vector<std::string> LocaleOrder(std::vector<std::string> keys, const char* languages) {
    std::vector<std::string> order;
    for (;;) {
        std::string text = "[G]\n";
        // Each key has its own name as its value, so the value that comes back tells which key was
        // chosen.
        for (const std::string& key : keys) {
            text += key + "=" + key + "\n";
        }
        KeyFile file;
        ReadText(text, &file);
        const char* value = KeyFileLocaleValue(file, "G", "Name", languages);
        std::string found = value != nullptr ? value : "";
        ReleaseKeyFile(&file);
        // No key in the text has an empty value, so an empty result means that no key matched and
        // the order is complete.
        if (found.empty()) {
            return order;
        }
        order.push_back(found);
        // The value found is one of the key names, so the search succeeds and erase gets a valid
        // position. Every pass takes one key away, which ends the loop.
        keys.erase(std::find(keys.begin(), keys.end(), found));
    }
}

TEST(KeyFile, TranslatedKeysFollowTheLanguagesAndTheirVariants) {
    using V = std::vector<std::string>;
    const V keys = {"Name",           "Name[C]",    "Name[fr]",         "Name[ja]",
                    "Name[ja.UTF-8]", "Name[ja@m]", "Name[ja.UTF-8@m]", "Name[ja_JP]",
                    "Name[ja_JP@m]",  "Name[ja_JP.UTF-8]", "Name[ja_JP.UTF-8@m]"};
    // The modifier counts most, then the territory, then the encoding: "ja@m" comes before
    // "ja_JP.UTF-8", and "ja_JP" before "ja.UTF-8". Ten of the eleven keys are listed; Name[fr] is
    // not, since French was not asked for.
    EXPECT_EQ((V{"Name[ja_JP.UTF-8@m]", "Name[ja_JP@m]", "Name[ja.UTF-8@m]", "Name[ja@m]",
                 "Name[ja_JP.UTF-8]", "Name[ja_JP]", "Name[ja.UTF-8]", "Name[ja]", "Name[C]",
                 "Name"}),
              LocaleOrder(keys, "ja_JP.UTF-8@m"));
    // A bare "ja" matches only Name[ja]; the longer forms with a territory, encoding or modifier
    // are not tried for it.
    EXPECT_EQ((V{"Name[fr]", "Name[ja]", "Name[C]", "Name"}), LocaleOrder(keys, "fr:ja"));
    EXPECT_EQ((V{"Name[C]", "Name"}), LocaleOrder(keys, nullptr));
}

}  // namespace
