// Tokens of IniEdit, the placeholder search and the command line, and how an
// argument is written into a file list.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/command_template.h"
#include "dispatch/get_token.h"
#include "dispatch/list_entry.h"
#include "fake_platform.h"
#include "shift_jis_text.h"

namespace {

TEST(GetToken, SplitsAtSpacesOutsideQuotes) {
    ResetFake();
    struct TokenCase {
        const char* text;
        int n;
        const char* token;
    };
    const TokenCase cases[] = {
        {"notepad.exe \"C:\\x\\new.ini\"", 0, "notepad.exe"},
        {"notepad.exe \"C:\\x\\new.ini\"", 1, "C:\\x\\new.ini"},
        {"\"C:\\Program Files\\ed.exe\" \"C:\\my dir\\p.ini\" x", 0, "C:\\Program Files\\ed.exe"},
        {"\"C:\\Program Files\\ed.exe\" \"C:\\my dir\\p.ini\" x", 1, "C:\\my dir\\p.ini"},
        {"a    b", 1, "b"},
        {" a b", 0, ""},
        {"a\tb c", 0, "a\tb"},
        {"a", 1, ""},
        {"a b c", 3, ""},
        {"\"a b c d", 1, ""},          // the quote state carries over the skipped token
        {"a\x81 b c", 0, "a\x81 b"},    // a lead byte takes the space after it
        {"a \x81", 1, "\x81"},
    };
    for (const TokenCase& c : cases) {
        char out[64];
        GetToken(c.text, c.n, out);
        EXPECT_STREQ(c.token, out) << c.text << " #" << c.n;
    }
}

TEST(CommandLine, PlaceholderRules) {
    ResetFake();
    struct TemplateCase {
        const char* commandTemplate;
        const char* commandLine;
    };
    const char* list = "\"C:\\A\\x.txt\"";
    const TemplateCase cases[] = {
        {"notepad.exe $P", "notepad.exe \"C:\\A\\x.txt\""},
        {"viewer.exe $P /x", "viewer.exe \"C:\\A\\x.txt\" /x"},
        {"cmp.exe $P $P", "cmp.exe \"C:\\A\\x.txt\" $P"},           // only the first
        {"tool.exe", "tool.exe \"C:\\A\\x.txt\""},                   // none: appended
        {"", "\"C:\\A\\x.txt\""},
        {"echo \\$P", "echo \\$P \"C:\\A\\x.txt\""},                 // after a backslash
        {"echo \\\\$P", "echo \\\\$P \"C:\\A\\x.txt\""},             // any run of them
        {"echo $p", "echo $p \"C:\\A\\x.txt\""},                     // small p
        {"echo \x83\x5C$P", "echo \x83\x5C$P \"C:\\A\\x.txt\""},     // right after ソ
        {"echo \x88\xA4$P", "echo \x88\xA4\"C:\\A\\x.txt\""},        // after 宇: found
        {"x$$P", "x$\"C:\\A\\x.txt\""},
        {"$P", "\"C:\\A\\x.txt\""},
    };
    for (const TemplateCase& c : cases) {
        char out[kCommandLineSize];
        EXPECT_EQ(1, BuildCommandLine(c.commandTemplate, list, out, sizeof(out)));
        EXPECT_STREQ(c.commandLine, out) << c.commandTemplate;
    }
}

TEST(CommandLine, LongestTemplateAndListFitWhole) {
    ResetFake();
    std::string commandTemplate(1023, 't');
    std::string list(1023, 'l');
    char out[kCommandLineSize];
    ASSERT_EQ(1, BuildCommandLine(commandTemplate.c_str(), list.c_str(), out, sizeof(out)));
    EXPECT_EQ(commandTemplate + " " + list, out);
}

class ListEntryTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        Fake().AddEntry("C:\\A\\x.txt", kPathFile, "x.txt");
        Fake().AddEntry("C:\\A\\Long Name.text", kPathFile, "Long Name.text", "LONGNA~1.TEX");
        Fake().AddEntry("c:\\a\\MIXED.TXT", kPathFile, "Mixed.Txt");
        Fake().AddEntry("C:\\A\\dir", kPathDirectory, "dir");
        Fake().AddEntry("C:\\A\\\x83\x5C", kPathDirectory, "\x83\x5C");
        Fake().AddEntry("C:\\A\\with space", kPathDirectory, "with space", "WITHSP~1");
        Fake().AddEntry("/home/u/a\"b", kPathFile, "a\"b");
        // The search names the folder that "." and ".." lead to, as Windows does.
        Fake().AddEntry("C:\\A\\sub\\.", kPathDirectory, "sub");
        Fake().AddEntry("C:\\A\\sub\\..", kPathDirectory, "A");
    }

    std::string Entry(const char* path, int useDosName) {
        char list[1024] = "";
        EXPECT_EQ(kListAdded, Add(path, useDosName, list));
        return list;
    }

    static int Add(const char* path, int useDosName, char* list,
                   const ListDestination& destination = {nullptr, false}) {
        ResolvedName name;
        Resolve(path, &name);
        return AddListEntry(FakeMainWindow(), "self", path, name, useDosName, destination, list);
    }
};

TEST_F(ListEntryTest, EachEntryReadsBackAsOneArgument) {
    struct EntryCase {
        const char* path;
        int useDosName;
        const char* entry;
    };
    const EntryCase cases[] = {
        {"C:\\A\\x.txt", 0, "\"C:\\A\\x.txt\""},
        {"C:\\A\\x.txt", 1, "C:\\A\\x.txt"},  // already short: as typed
        {"C:\\A\\Long Name.text", 0, "\"C:\\A\\Long Name.text\""},
        {"C:\\A\\Long Name.text", 1, "C:\\A\\LONGNA~1.TEX"},
        {"c:\\a\\MIXED.TXT", 0, "\"c:\\a\\Mixed.Txt\""},  // stored case, typed folder
        {"C:\\A\\dir", 0, "\"C:\\A\\dir\\\\\""},          // trailing backslash doubled
        {"C:\\A\\dir", 1, "C:\\A\\dir\\"},
        {"C:\\A\\\x83\x5C", 0, "\"C:\\A\\\x83\x5C\""},  // ソ ends it: no separator
        {"C:\\A\\with space", 1, "C:\\A\\WITHSP~1\\"},
        {"C:\\A\\missing file.txt", 1, "\"C:\\A\\missing file.txt\""},  // bare with a space
        {"C:\\A\\missing\ttab.txt", 1, "\"C:\\A\\missing\ttab.txt\""},  // ... a tab
        {"/home/u/a\"b", 1, "\"/home/u/a\\\"b\""},                      // ... a quote
        {"C:\\A\\missing.txt", 0, "\"C:\\A\\missing.txt\""},
        {"", 0, "\"\""},
        {"", 1, "\"\""},
        {"C:\\A\\sub\\.", 0, "\"C:\\A\\sub\\.\\\\\""},  // dots stay as typed
        {"C:\\A\\sub\\..", 1, "C:\\A\\sub\\..\\"},
        {"/home/u/a\"b", 0, "\"/home/u/a\\\"b\""},
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(c.entry, Entry(c.path, c.useDosName)) << c.path << " " << c.useDosName;
    }
}

// A command that starts in another folder gets each name given from the
// folder Pondel started in as its full path, which names the same file from
// anywhere; a name given whole, and every name of a command that starts
// where Pondel did, stays as it was given.
TEST_F(ListEntryTest, RelativeNameReachesACommandInAnotherFolderWhole) {
    Fake().AddEntry("sub\\Long Name.text", kPathFile, "Long Name.text", "LONGNA~1.TEX");
    struct RelativeCase {
        const char* path;
        int useDosName;
        bool changesDirectory;
        const char* entry;
    };
    const RelativeCase cases[] = {
        {"..\\up.txt", 0, true, "\"C:\\Work\\..\\up.txt\""},
        {".\\dot rel.txt", 0, true, "\"C:\\Work\\.\\dot rel.txt\""},
        {"bare rel.txt", 1, true, "\"C:\\Work\\bare rel.txt\""},
        {"C:drel.txt", 1, true, "C:\\Work\\drel.txt"},
        {"\\rooted.txt", 0, true, "\"C:\\rooted.txt\""},
        {"sub\\Long Name.text", 1, true, "C:\\Work\\sub\\LONGNA~1.TEX"},
        {"sub\\Long Name.text", 0, true, "\"C:\\Work\\sub\\Long Name.text\""},
        {"C:\\A\\x.txt", 0, true, "\"C:\\A\\x.txt\""},
        {"\\\\server\\share\\x.txt", 1, true, "\\\\server\\share\\x.txt"},
        {"", 0, true, "\"\""},
        {"..\\up.txt", 0, false, "\"..\\up.txt\""},
        {"sub\\Long Name.text", 1, false, "sub\\LONGNA~1.TEX"},
    };
    for (const RelativeCase& c : cases) {
        char list[1024] = "";
        EXPECT_EQ(kListAdded, Add(c.path, c.useDosName, list, {nullptr, c.changesDirectory}))
            << c.path;
        EXPECT_STREQ(c.entry, list) << c.path << " " << c.useDosName;
    }
    EXPECT_TRUE(Fake().dialogs.empty());

    Fake().noFullPath = {"caf?.txt"};
    char list[1024] = "\"C:\\A\\x.txt\"";
    EXPECT_EQ(kListUnfit, Add("caf?.txt", 0, list, {nullptr, true}));
    EXPECT_STREQ("\"C:\\A\\x.txt\"", list);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(Sjis("[caf?.txt]\nコマンドは別のフォルダーで起動しますが、システムがこのファイルのフル "
                   "パスをコード ページで表せないため、このファイルは渡せません."),
              Fake().dialogs[0].text);
}

// A program that asks for short names takes no path of 260 characters or
// more: past it the entry is the whole path's short form, or, where the
// system has none that short, the user is told.
TEST_F(ListEntryTest, ShortNamePastTheSystemLimitIsTheWholePathsShortForm) {
    const std::string folder = "C:\\" + std::string(250, 'd') + "\\";
    const std::string file = folder + "Long Name.text";
    Fake().AddEntry(file, kPathFile, "Long Name.text", "LONGNA~1.TEX");
    struct LimitCase {
        int useDosName;
        std::string shortPath;  // the system's short form ("": none)
        std::string entry;      // "": told, not added
    };
    const LimitCase cases[] = {
        {1, "C:\\DDDDDD~1\\LONGNA~1.TEX", "C:\\DDDDDD~1\\LONGNA~1.TEX"},
        {1, "", ""},
        {1, "C:\\" + std::string(260, 's'), ""},  // no shorter than the limit
        {0, "", "\"" + file + "\""},                  // long names have no limit of their own
    };
    for (const LimitCase& c : cases) {
        Fake().dialogs.clear();
        Fake().shortPaths.clear();
        if (!c.shortPath.empty()) {
            Fake().shortPaths = {{folder + "LONGNA~1.TEX", c.shortPath}};
        }
        char list[1024] = "";
        EXPECT_EQ(c.entry.empty() ? kListUnfit : kListAdded, Add(file.c_str(), c.useDosName, list))
            << c.shortPath;
        EXPECT_EQ(c.entry, list);
        ASSERT_EQ(c.entry.empty() ? 1u : 0u, Fake().dialogs.size()) << c.shortPath;
        if (c.entry.empty()) {
            EXPECT_EQ(Sjis("[") + file +
                          Sjis("]\nシステムがこのファイルに 259 文字以内の短いパスを与えないため、このフ"
                               "ァイルは短い名前で起動するコマンドに渡せません."),
                      Fake().dialogs[0].text);
        }
    }
    // A path the system knows nothing of is passed on as it was given.
    const std::string missing = folder + "missing.txt";
    EXPECT_EQ(missing, Entry(missing.c_str(), 1));
}

TEST_F(ListEntryTest, FullListWaitsAndUnfitEntryIsReported) {
    char list[1024] = "";
    std::string name = "C:\\" + std::string(1016, 'n');  // 1019 bytes, quoted 1021
    EXPECT_EQ(kListAdded, Add(name.c_str(), 0, list));
    EXPECT_EQ(kListFull, Add("C:\\A\\x.txt", 0, list));
    EXPECT_EQ("\"" + name + "\"", list);
    EXPECT_TRUE(Fake().dialogs.empty());

    char empty[1024] = "";
    std::string tooLong = "C:\\" + std::string(1019, 'n');  // 1022 bytes, quoted 1024
    EXPECT_EQ(kListUnfit, Add(tooLong.c_str(), 0, empty));
    EXPECT_STREQ("", empty);
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_NE(std::string::npos, Fake().dialogs[0].text.find(tooLong));
    EXPECT_EQ("self", Fake().dialogs[0].caption);
}

// A name that ends with a lead byte alone (a UTF-8 name read as Shift_JIS:
// 語 is E8 AA 9E) has no entry: the reader takes the closing quote, or the
// space after a bare entry, as the character's second byte, and the name
// would swallow the rest of the list. It is reported instead.
TEST_F(ListEntryTest, NameEndingWithHalfACharacterIsReported) {
    struct UnwritableCase {
        const char* path;
        int useDosName;
    };
    const UnwritableCase cases[] = {
        {"/tmp/\xF2", 0},  // found by the quoting round-trip fuzz target
        {"/tmp/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 0},
        {"/tmp/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 1},
    };
    for (const UnwritableCase& c : cases) {
        Fake().dialogs.clear();
        char list[1024] = "\"/tmp/before\"";
        EXPECT_EQ(kListUnfit, Add(c.path, c.useDosName, list)) << c.path;
        EXPECT_STREQ("\"/tmp/before\"", list);
        ASSERT_EQ(1u, Fake().dialogs.size());
        EXPECT_EQ(Sjis("[") + c.path +
                      Sjis("]\nファイル名が 2 バイト文字の途中で終わっているため、"
                           "このファイルは起動するコマンドに1 つの引数として渡せません."),
                  Fake().dialogs[0].text);
    }
    // Without lead bytes the same bytes are whole characters.
    Fake().shiftJis = 0;
    EXPECT_EQ("\"/tmp/\xF2\"", Entry("/tmp/\xF2", 0));
    EXPECT_EQ("/tmp/\xF2", Entry("/tmp/\xF2", 1));
}

}  // namespace
