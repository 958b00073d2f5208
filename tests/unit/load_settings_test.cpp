// Finding the settings file, creating a missing one on the user's Yes, and the
// splash timer read from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "settings/load_settings.h"
#include "shift_jis_text.h"

namespace {

const char kProgram[] = "C:\\Tools\\Pondel.exe";
// The settings path used when no option is given: the program's path with its extension replaced
// by ini.
const char kBesideProgram[] = "C:\\Tools\\Pondel.ini";
// The least a file needs to count as settings: a first mask that is not empty. It has no
// FormVisible, so a run that reads it also starts the splash timer.
const std::vector<std::string> kPresent = {"[Pattern1]", "MaskStr1=*.txt"};

// Calls LoadSettings directly with an argument vector built by Load. The results are the return
// value, 1 to go on and 0 to stop, the path written to path_, and the marks in states_. What the
// user saw and what was written is read from Fake().
class LoadSettingsTest : public testing::Test {
protected:
    void SetUp() override { ResetFake(); }

    // Runs LoadSettings on the arguments after argv[0].
    int Load(std::vector<std::string> arguments, const std::string& program = kProgram) {
        arguments.insert(arguments.begin(), program);
        // The strings are kept in a member because argv_ holds pointers into them. The pointers
        // are taken only after this assignment, which may move the text, and argv_ is emptied
        // first because several tests call Load more than once.
        args_ = arguments;
        argv_.clear();
        for (std::string& a : args_) {
            // Taking the address of the first character gives the writable char* that an argument
            // vector has; c_str() would give a const one.
            argv_.push_back(&a[0]);
        }
        states_.assign(args_.size(), 0);
        // The program's own path is marked as used up from the start, since it is no file to open.
        // LoadSettings adds a 1 for the arguments it takes as options, and those left at 0 are
        // still files.
        states_[0] = 1;
        return LoadSettings(FakeMainWindow(), static_cast<int>(argv_.size()), argv_.data(),
                            states_.data(), path_);
    }

    std::vector<std::string> args_;
    std::vector<char*> argv_;
    std::vector<int32_t> states_;
    // Room for a path of 1023 bytes and its terminating null. The length tests at the end of the
    // file work right at this limit.
    char path_[1024];
};

TEST_F(LoadSettingsTest, SettingsBesideTheProgramWhenNoOptionIsGiven) {
    Fake().AddFile(kBesideProgram, kPresent);
    EXPECT_EQ(1, Load({"a.txt"}));
    EXPECT_STREQ(kBesideProgram, path_);
    // a.txt keeps its 0: reading the settings must not use up an argument that is no option.
    EXPECT_EQ((std::vector<int32_t>{1, 0}), states_);
    EXPECT_TRUE(Fake().dialogs.empty());
}

TEST_F(LoadSettingsTest, TheSystemsDefaultPlaceIsUsedAndOnlyYesMakesItsFolder) {
    const char kUserSettings[] = "C:\\Users\\u\\config\\pondel\\pondel.ini";
    struct PlaceCase {
        // Whether a file lies beside the program. It is given an empty MaskStr1, so its place is
        // used although the file counts as missing, and the question is asked in each row.
        bool besideThere;
        std::vector<std::string> arguments;
        MessageAnswer answer;
        std::string path;
        std::vector<std::string> foldersPrepared;
    };
    const PlaceCase cases[] = {
        {false, {}, kAnswerYes, kUserSettings, {kUserSettings}},
        {false, {"a.txt"}, kAnswerNo, kUserSettings, {}},
        {true, {}, kAnswerYes, kBesideProgram, {}},  // beside the program: its folder is there
        {false, {"//cD:\\x.ini"}, kAnswerYes, "D:\\x.ini", {}},  // a chosen file: as it is
    };
    for (const PlaceCase& c : cases) {
        ResetFake();
        // Given here with a closing backslash and in other tests without one; the settings path
        // must come out the same both ways.
        Fake().userConfigurationFolder = "C:\\Users\\u\\config\\";
        if (c.besideThere) {
            Fake().AddFile(kBesideProgram, {"[Pattern1]", "MaskStr1="});
        }
        Fake().answers = {c.answer};
        // The result is left unchecked because it differs by row: a No stops the run. What counts
        // here is the place, the question and the folder.
        Load(c.arguments);
        EXPECT_EQ(c.path, path_);
        ASSERT_FALSE(Fake().dialogs.empty());
        EXPECT_EQ(Sjis("設定ファイル[") + c.path + Sjis("]がありません。新規に作成しますか?"),
                  Fake().dialogs[0].text);
        // The folder is made in the first row alone. A No makes nothing, and neither the program's
        // folder nor that of a "//c" file is prepared, even on a Yes.
        EXPECT_EQ(c.foldersPrepared, Fake().foldersPrepared) << c.path;
        if (!c.foldersPrepared.empty()) {
            EXPECT_EQ(0u, Fake().writesBeforeFolder);  // the folder first, then the file
            // One write for each default row; YesWritesTheDefaultRowsInOrderAndShowsTheNotice
            // lists them.
            EXPECT_EQ(15u, Fake().writes.size());
        }
    }
}

// The default settings decide what runs only when they and their folder are
// the user's or root's; a "//c" file is the user's own choice.
TEST_F(LoadSettingsTest, DefaultSettingsOfAnotherUserAreNeitherReadNorWritten) {
    const char kUserFolder[] = "C:\\Users\\u\\config\\pondel";
    const char kUserSettings[] = "C:\\Users\\u\\config\\pondel\\pondel.ini";
    const std::vector<std::string> present = {"[Pattern1]", "MaskStr1=*.*", "[Pondel]",
                                              "FormVisible=0"};
    // Sets up who owns which path. preparedFolderOwner is the owner the folder turns out to have
    // once it has been prepared, so a row can let another user's folder appear after the first
    // look and before the write.
    struct OwnerCase {
        const char* name;
        std::vector<std::pair<std::string, PathOwner>> owners;
        std::vector<std::pair<std::string, std::string>> links;
        std::vector<std::string> arguments;
        bool present;
        PathOwner preparedFolderOwner;
        int result;
        const char* path;
    };
    // The two link rows differ in who owns the folder the link leads to. Root's file in another
    // user's folder is refused, because the owner of a folder can put a different file in its
    // place; in root's folder it is accepted. The last row names another user's file with "//c"
    // and is accepted as the user's own choice.
    const OwnerCase cases[] = {
        {"their folder, no file", {{kUserFolder, kOwnerOther}}, {}, {}, false, kOwnerUser, 0,
         kUserSettings},
        {"their file in my folder", {{kUserSettings, kOwnerOther}}, {}, {}, true, kOwnerUser, 0,
         kUserSettings},
        {"their folder made meanwhile", {}, {}, {}, false, kOwnerOther, 0, kUserSettings},
        {"root's folder and file", {{kUserFolder, kOwnerRoot}, {kUserSettings, kOwnerRoot}}, {},
         {}, true, kOwnerUser, 1, kUserSettings},
        {"beside the program, theirs", {{kBesideProgram, kOwnerOther}}, {}, {}, true, kOwnerUser,
         0, kBesideProgram},
        {"beside the program, a link to root's file in their folder",
         {{"D:\\theirs", kOwnerOther}, {"D:\\theirs\\pondel.ini", kOwnerRoot}},
         {{kBesideProgram, "D:\\theirs\\pondel.ini"}}, {}, true, kOwnerUser, 0, kBesideProgram},
        {"beside the program, a link to root's file in root's folder",
         {{"D:\\root", kOwnerRoot}, {"D:\\root\\pondel.ini", kOwnerRoot}},
         {{kBesideProgram, "D:\\root\\pondel.ini"}}, {}, true, kOwnerUser, 1, kBesideProgram},
        {"a //c file of theirs", {{"D:\\x.ini", kOwnerOther}}, {}, {"//cD:\\x.ini"}, true,
         kOwnerUser, 1, "D:\\x.ini"},
    };
    for (const OwnerCase& c : cases) {
        ResetFake();
        Fake().userConfigurationFolder = "C:\\Users\\u\\config";
        Fake().owners = c.owners;
        Fake().links = c.links;
        Fake().preparedFolderOwner = c.preparedFolderOwner;
        if (c.present) {
            Fake().AddFile(c.path, present);
        }
        // Yes is ready in every row, so the check that nothing was written holds even for a user
        // who agrees to have the file made.
        Fake().answers = {kAnswerYes};
        EXPECT_EQ(c.result, Load(c.arguments)) << c.name;
        // Turned into a string because both sides would otherwise be char pointers, and EXPECT_EQ
        // would compare addresses instead of text.
        EXPECT_EQ(c.path, std::string(path_)) << c.name;
        EXPECT_TRUE(Fake().writes.empty()) << c.name;
        if (c.result == 0) {
            ASSERT_FALSE(Fake().dialogs.empty()) << c.name;
            // The last dialog is the one to check, as the question about creating the file may
            // come before it, for instance where the folder is made meanwhile.
            EXPECT_EQ("[" + std::string(c.path) +
                          Sjis("]\n設定ファイルかそのフォルダーが他のユーザーのものなので、この設定"
                               "ファイルは使いません. 設定は起動するコマンドを決めるため、自分か"
                               "管理者のものだけを読み書きします."),
                      Fake().dialogs.back().text)
                << c.name;
        }
    }
}

// Any entry beside the program keeps the settings there, a file without
// MaskStr1 or a link that names nothing too: it names where the file is to be.
TEST_F(LoadSettingsTest, AnEntryBesideTheProgramIsThePortableSettings) {
    Fake().userConfigurationFolder = "C:\\Users\\u\\config";
    // The entry exists but holds no settings, so the question is asked for this very place, and
    // the No gives 0.
    Fake().AddEntry(kBesideProgram, kPathFile, "Pondel.ini");
    Fake().answers = {kAnswerNo};
    EXPECT_EQ(0, Load({"a.txt"}));
    EXPECT_STREQ(kBesideProgram, path_);
    // The same run without the entry, to show that it was the entry that kept the settings beside
    // the program.
    ResetFake();
    Fake().userConfigurationFolder = "C:\\Users\\u\\config";
    Fake().answers = {kAnswerNo};
    Load({"a.txt"});
    EXPECT_STREQ("C:\\Users\\u\\config\\pondel\\pondel.ini", path_);
}

TEST_F(LoadSettingsTest, SettingsOptionsAreReservedAndTheLastOneWins) {
    struct OptionCase {
        std::vector<std::string> arguments;
        std::string path;
        std::vector<int32_t> states;
    };
    // The letter may be c or C, and the option counts only at the very start of an argument. An
    // option that a later one overrides is still marked 1, or it would be opened as a file. An
    // empty last option drops the earlier path and goes back to the default place.
    const OptionCase cases[] = {
        {{"//cD:\\x.ini"}, "D:\\x.ini", {1, 1}},
        {{"//CD:\\x.ini", "a"}, "D:\\x.ini", {1, 1, 0}},
        {{"a", "//cD:\\first.ini", "//cD:\\x.ini", "b"}, "D:\\x.ini", {1, 0, 1, 1, 0}},
        {{"//c", "a"}, kBesideProgram, {1, 1, 0}},  // an empty path: the default location
        {{"//cD:\\x.ini", "//c"}, kBesideProgram, {1, 1, 1}},
        {{"/c", "//", "x//cD:\\y.ini"}, kBesideProgram, {1, 0, 0, 0}},
    };
    for (const OptionCase& c : cases) {
        ResetFake();
        // Settings exist at the expected path alone, so a wrong choice of path finds none and
        // fails on the result too.
        Fake().AddFile(c.path, kPresent);
        EXPECT_EQ(1, Load(c.arguments));
        EXPECT_EQ(c.path, path_);
        EXPECT_EQ(c.states, states_);
    }
}

TEST_F(LoadSettingsTest, MissingFileDeclinedWritesNothingAndStops) {
    // kAnswerNone has to count as a No: only an explicit Yes may create a file.
    for (MessageAnswer answer : {kAnswerNo, kAnswerNone}) {
        ResetFake();
        Fake().answers = {answer};
        EXPECT_EQ(0, Load({"//cC:\\x\\new.ini", "a.txt"}));
        ASSERT_EQ(1u, Fake().dialogs.size());
        const FakeDialog& question = Fake().dialogs[0];
        EXPECT_EQ(Sjis("設定ファイル[C:\\x\\new.ini]がありません。新規に作成しますか?"),
                  question.text);
        EXPECT_EQ(kProgram, question.caption);
        EXPECT_EQ(kQuestionYesNo, question.kind);
        EXPECT_EQ(FakeMainWindow(), question.owner);
        EXPECT_TRUE(Fake().writes.empty());
        // A run that stops here must not leave a splash behind, so neither the timer nor the form
        // is touched.
        EXPECT_TRUE(Fake().timerIntervals.empty());
        EXPECT_EQ(0, Fake().formShown);
    }
}

TEST_F(LoadSettingsTest, YesWritesTheDefaultRowsInOrderAndShowsTheNotice) {
    Fake().answers = {kAnswerYes};
    EXPECT_EQ(1, Load({"//cC:\\x\\new.ini"}));
    const std::string path = "C:\\x\\new.ini";
    const std::string copyright = "(C) 2026 Pondel developers";
    // Section, key and value in the order of writing. IniEdit is the one row that depends on the
    // path: it names the new file itself, in quotes, so the editor can open it later.
    const std::vector<std::vector<std::string>> expected = {
        {"Pondel", "Version", "0.21"},
        {"Pondel", "Information", copyright},
        {"Pondel", "IniEdit", "notepad.exe \"C:\\x\\new.ini\""},
        {"Pondel", "FormVisible", "3"},
        {"Default", "ExecProg", "notepad.exe $P"},
        {"Default", "ExecState", "-1"},
        {"Default", "ExecPath", ""},
        {"Default", "SingleProc", "0"},
        {"Default", "UseDosName", "0"},
        {"Pattern1", "MaskStr1", "*.*"},
        {"Pattern1", "ExecProg", "notepad.exe $P"},
        {"Pattern1", "ExecState", "-1"},
        {"Pattern1", "ExecPath", ""},
        {"Pattern1", "SingleProc", "0"},
        {"Pattern1", "UseDosName", "0"},
    };
    // The loop indexes the recorded writes by the expected rows, so the counts have to agree
    // before it runs.
    ASSERT_EQ(expected.size(), Fake().writes.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const FakeWrite& w = Fake().writes[i];
        EXPECT_EQ(expected[i], (std::vector<std::string>{w.section, w.key, w.value})) << i;
        EXPECT_EQ(path, w.path);
    }
    // The question comes first and the notice second, after the writes.
    ASSERT_EQ(2u, Fake().dialogs.size());
    const FakeDialog& notice = Fake().dialogs[1];
    EXPECT_EQ("=== Pondel Ver.0.21 " + copyright + " ===\n" +
                  Sjis("    デフォルト値で設定ファイル(.ini)を更新しました."),
              notice.text);
    EXPECT_EQ(kProgram, notice.caption);
    EXPECT_EQ(kNoticeOk, notice.kind);
    // The new file's FormVisible of 3 starts the splash.
    EXPECT_EQ(std::vector<uint32_t>{3000}, Fake().timerIntervals);
    EXPECT_EQ(1, Fake().formShown);
}

TEST_F(LoadSettingsTest, FileWithoutFirstMaskCountsAsMissingAndKeepsOtherKeys) {
    // The mask key is present but empty, which counts the same as absent. The other keys show that
    // creating the defaults sets single keys and does not replace the file.
    Fake().AddFile(kBesideProgram, {"[Pattern1]", "MaskStr1=", "Own=kept", "[Mine]", "k=v"});
    Fake().answers = {kAnswerYes};
    EXPECT_EQ(1, Load({}));
    EXPECT_EQ("*.*", *Fake().Value(kBesideProgram, "Pattern1", "MaskStr1"));
    EXPECT_EQ("kept", *Fake().Value(kBesideProgram, "Pattern1", "Own"));
    EXPECT_EQ("v", *Fake().Value(kBesideProgram, "Mine", "k"));
}

// Only a write that made the file as it is meant to be gets the notice: one
// the system refused, in all or in part, or one it said it did without a
// file to show for it; in the user's configuration folder, a folder that
// could not be made is not written into.
TEST_F(LoadSettingsTest, FailedWriteIsToldAndTheRunStops) {
    const char kUserSettings[] = "C:\\Users\\u\\config\\pondel\\pondel.ini";
    // In turn: every write is refused; just the IniEdit write is refused; the writes report
    // success but leave no file; and the folder in the user's configuration cannot be made.
    enum Failure { kAllRefused, kOneRefused, kNothingMade, kNoFolder };
    for (const Failure failure : {kAllRefused, kOneRefused, kNothingMade, kNoFolder}) {
        ResetFake();
        // With a user configuration folder set, this also makes preparing that folder fail, which
        // is why kNoFolder turns it on too and then expects no write at all.
        Fake().writesFail = failure == kAllRefused || failure == kNoFolder;
        Fake().failingWriteKey = failure == kOneRefused ? "IniEdit" : "";
        Fake().writesLost = failure == kNothingMade;
        if (failure == kNoFolder) {
            Fake().userConfigurationFolder = "C:\\Users\\u\\config\\";
        }
        Fake().answers = {kAnswerYes};
        EXPECT_EQ(0, Load({"a.txt"}));
        // Writes are recorded when tried. A refused row does not stop the later ones, so 15 are
        // seen even where a row or all of them failed.
        EXPECT_EQ(failure == kNoFolder ? 0u : 15u, Fake().writes.size()) << failure;
        // The question and the failure notice. A third dialog would mean that the success notice
        // was shown as well.
        ASSERT_EQ(2u, Fake().dialogs.size()) << failure;
        EXPECT_EQ(Sjis("[") + (failure == kNoFolder ? kUserSettings : kBesideProgram) +
                      Sjis("]\n設定ファイルを書き込めませんでした. 何も起動しません."),
                  Fake().dialogs[1].text);
        EXPECT_EQ(kNoticeOk, Fake().dialogs[1].kind);
        EXPECT_TRUE(Fake().timerIntervals.empty());
    }
}

// A file that is there but cannot be read is no missing file: nothing is
// asked, and nothing is written over it.
TEST_F(LoadSettingsTest, SettingsTheSystemCannotReadAreToldNotOfferedToBeMade) {
    // The path is only 20 bytes long. That it is too long or unreadable is what the fake reports
    // for it, through profileAccess below.
    const char kLong[] = "C:\\Deep\\settings.ini";
    struct AccessCase {
        ProfileAccess access;
        const char* text;
    };
    const AccessCase cases[] = {
        {kProfilePathTooLong,
         "]\nパスがシステムの設定ファイルの機能で扱える 259 文字より長いため、設定ファイルを読めません. "
         "何も起動しません."},
        {kProfileUnreadable,
         "]\n設定ファイルはありますが読めません (ファイルでないか、読む権限がありません). "
         "何も起動しません."},
    };
    for (const AccessCase& c : cases) {
        ResetFake();
        Fake().profileAccess = {{kLong, c.access}};
        // A Yes is ready in case the program asks after all. With a single dialog of the plain
        // notice kind and no writes, it is clear that it did not.
        Fake().answers = {kAnswerYes};
        EXPECT_EQ(0, Load({std::string("//c") + kLong, "a.txt"}));
        ASSERT_EQ(1u, Fake().dialogs.size());
        EXPECT_EQ(Sjis("[") + kLong + Sjis(c.text), Fake().dialogs[0].text);
        EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
        EXPECT_TRUE(Fake().writes.empty());
        // Access is settled before any key is read. A failed read would look like an empty
        // MaskStr1, and so like a missing file.
        EXPECT_TRUE(Fake().profileReads.empty());
    }
}

// The '?' the code page put for é names another file: that one is neither
// read nor offered to be made.
TEST_F(LoadSettingsTest, SettingsPathTheCodePageCouldNotHoldIsNamedAndNothingIsRead) {
    // Number 2 is the second argument after the program's path. The real name includes the "//c"
    // as it was typed, and the message has to leave that off.
    Fake().lostNames = {{2, "//cC:\\A\\caf\xC3\xA9.ini"}};
    // A file does exist under the '?' name, so using the changed path would succeed and open the
    // wrong settings.
    Fake().AddFile("C:\\A\\caf?.ini", kPresent);
    Fake().answers = {kAnswerYes};
    EXPECT_EQ(0, Load({"a.txt", "//cC:\\A\\caf?.ini"}));
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ("[C:\\A\\caf\xC3\xA9.ini" +
                  Sjis("]\nパスにシステムのコード ページで表せない文字があるため、設定ファイルを読めません. "
                       "何も起動しません. pondel-utf8.exe ならこの設定ファイルを読めます."),
              Fake().dialogs[0].text);
    EXPECT_TRUE(Fake().profileReads.empty());
    EXPECT_TRUE(Fake().writes.empty());
    // The option is marked as used although its path was refused.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), states_);
}

TEST_F(LoadSettingsTest, FormVisibleSetsTheTimerAsAnUnsigned32BitProduct) {
    struct VisibleCase {
        const char* line;  // null: no FormVisible key
        std::vector<uint32_t> intervals;
        int shown;
    };
    // The interval is the value times 1000, kept to 32 bits. -1 gives 4294967296 - 1000 =
    // 4294966296, and a missing key gives the same as -1. 536870912 is 2 to the 29th, and its
    // product is an exact multiple of 2 to the 32nd, so 0 remains. 4294968 gives 4294968000 -
    // 4294967296 = 704.
    const VisibleCase cases[] = {
        {nullptr, {4294966296u}, 1},
        {"FormVisible=0", {}, 0},
        {"FormVisible=1", {1000}, 1},
        {"FormVisible=3", {3000}, 1},
        {"FormVisible=-1", {4294966296u}, 1},
        {"FormVisible=536870912", {0}, 1},  // wraps to 0: the timer stops
        {"FormVisible=4294968", {704u}, 1},
    };
    for (const VisibleCase& c : cases) {
        ResetFake();
        std::vector<std::string> lines = kPresent;
        lines.push_back("[Pondel]");
        if (c.line != nullptr) {
            lines.push_back(c.line);
        }
        Fake().AddFile(kBesideProgram, lines);
        EXPECT_EQ(1, Load({}));
        EXPECT_EQ(c.intervals, Fake().timerIntervals) << (c.line ? c.line : "missing");
        // Whether the form is shown depends on the value and not on the product: the row that
        // wraps to 0 still shows it, while FormVisible=0 neither shows it nor sets a timer.
        EXPECT_EQ(c.shown, Fake().formShown);
    }
}

TEST_F(LoadSettingsTest, SettingsPathThatDoesNotFitIsReportedAndNothingHappens) {
    // One byte too many, since the buffer also needs the terminating null. The path must be
    // refused rather than cut, as a shortened path would name another file.
    const std::string longPath = "C:\\" + std::string(1021, 'a');  // 1024 bytes
    Fake().answers = {kAnswerYes};
    EXPECT_EQ(0, Load({"//c" + longPath, "a.txt"}));
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(kNoticeOk, Fake().dialogs[0].kind);
    EXPECT_NE(std::string::npos, Fake().dialogs[0].text.find(longPath));
    EXPECT_TRUE(Fake().writes.empty());

    ResetFake();
    // The longest path that fits, to pin the limit from the other side.
    const std::string fits = "C:\\" + std::string(1020, 'a');  // 1023 bytes
    Fake().AddFile(fits, kPresent);
    EXPECT_EQ(1, Load({"//c" + fits}));
    EXPECT_EQ(fits, path_);
}

TEST_F(LoadSettingsTest, DefaultLocationFitsOrNotAfterTheExtensionIsReplaced) {
    struct ProgramCase {
        std::string program;
        std::string path;  // "" when it does not fit: reported
    };
    // 1004 bytes, which leaves 19 of the 1023 for the file name with its extension.
    const std::string folder = "C:\\" + std::string(1000, 'd') + "\\";
    // The length is judged after the extension is replaced. The first program path has 1106 bytes,
    // but its settings path only 1009. A stem of 15 gives 1004 + 15 + 4 = 1023 and fits, and one
    // of 16 gives 1024. The last two rows have no extension, so .ini is added and the same limit
    // holds.
    const ProgramCase cases[] = {
        // A program path over 1023 bytes whose settings path fits.
        {folder + "p." + std::string(100, 'e'), folder + "p.ini"},
        {folder + std::string(15, 'p') + ".exe", folder + std::string(15, 'p') + ".ini"},
        {folder + std::string(16, 'p') + ".exe", ""},  // 1024 bytes with "ini"
        {folder + std::string(15, 'p'), folder + std::string(15, 'p') + ".ini"},
        {folder + std::string(16, 'p'), ""},
    };
    // The message names the settings path that does not fit.
    const std::string tooLong = folder + std::string(16, 'p') + ".ini";
    for (const ProgramCase& c : cases) {
        ResetFake();
        Fake().AddFile(c.path, kPresent);
        EXPECT_EQ(c.path.empty() ? 0 : 1, Load({"a.txt"}, c.program));
        EXPECT_EQ(c.path, path_);
        if (c.path.empty()) {
            ASSERT_EQ(1u, Fake().dialogs.size());
            EXPECT_NE(std::string::npos, Fake().dialogs[0].text.find(tooLong));
        } else {
            EXPECT_TRUE(Fake().dialogs.empty());
        }
    }
}

TEST_F(LoadSettingsTest, QuestionQuotesALongPathWhole) {
    // 1009 bytes. With the words of the question around it the text passes 1024 bytes, so a
    // message put together in a buffer as large as path_ would lose its end.
    const std::string path = "C:\\" + std::string(1000, 'd') + "\\x.ini";
    // No answer is set, and the result is 0: a question without a Yes stops the run.
    EXPECT_EQ(0, Load({"//c" + path}));
    ASSERT_EQ(1u, Fake().dialogs.size());
    EXPECT_EQ(Sjis("設定ファイル[") + path + Sjis("]がありません。新規に作成しますか?"),
              Fake().dialogs[0].text);
}

}  // namespace
