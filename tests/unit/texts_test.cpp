// The program's texts in the user's language and their placeholders: which
// translation a language name chooses, the character set each is in, and the
// pieces a message is made of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "messages/message_text.h"
#include "shift_jis_text.h"
#include "text/texts.h"

namespace {

struct Piece {
    std::string bytes;
    TextKind kind;
    bool operator==(const Piece& other) const {
        return bytes == other.bytes && kind == other.kind;
    }
};

std::vector<Piece> Pieces(const MessageText& text) {
    std::vector<Piece> pieces;
    for (int i = 0; i < text.count; ++i) {
        pieces.push_back({text.pieces[i].bytes, text.pieces[i].kind});
    }
    return pieces;
}

TEST(Texts, TheUsersLanguageChoosesTheTranslation) {
    struct LanguageCase {
        const char* language;
        std::string text;
        TextKind kind;
    };
    const std::string english = "The settings file [%s] is missing. Create a new one?";
    const LanguageCase cases[] = {
        {"ja", Sjis("設定ファイル[%s]がありません。新規に作成しますか?"), kProgramText},
        {"ja_JP.UTF-8", Sjis("設定ファイル[%s]がありません。新規に作成しますか?"), kProgramText},
        {"ja@euro", Sjis("設定ファイル[%s]がありません。新規に作成しますか?"), kProgramText},
        {"en_GB", english, kTranslatedText},
        {"de_DE.UTF-8", english, kProgramText},  // no German: the English form
        {"C", english, kProgramText},
        {"", english, kProgramText},
        {"jap", english, kProgramText},
    };
    for (const LanguageCase& c : cases) {
        ResetFake();
        Fake().language = c.language;
        const TextPiece text = ProgramText(kTextCreateQuestion);
        EXPECT_EQ(c.text, text.bytes) << c.language;
        EXPECT_EQ(c.kind, text.kind) << c.language;
    }
    EXPECT_STREQ(english.c_str(), EnglishText(kTextCreateQuestion));
}

TEST(Texts, PlaceholdersTakeTheOutsideTexts) {
    ResetFake();
    const TextPiece args[] = {{"C:\\a b.ini", kSystemText}, {"caf\xC3\xA9", kUtf8Text}};
    MessageText text;
    BuildMessageText(kTextCreateQuestion, args, 1, &text);
    EXPECT_EQ((std::vector<Piece>{{Sjis("設定ファイル["), kProgramText},
                                  {"C:\\a b.ini", kSystemText},
                                  {Sjis("]がありません。新規に作成しますか?"), kProgramText}}),
              Pieces(text));
    // %% is a percent sign of the text's own.
    BuildMessageText(kTextArgumentChangedByBatchFile, args + 1, 1, &text);
    ASSERT_EQ(3, text.count);
    EXPECT_EQ((Piece{"caf\xC3\xA9", kUtf8Text}), Pieces(text)[1]);
    EXPECT_NE(std::string::npos, std::string(text.pieces[2].bytes).find(Sjis("ファイル名に % など")));
    // Numbered placeholders, in the order a translation puts them; one
    // without an argument, and a '%' that begins none, stay out and as they are.
    struct FillCase {
        const char* text;
        std::vector<Piece> pieces;
    };
    const FillCase cases[] = {
        {"%2$s then %1$s", {{"caf\xC3\xA9", kUtf8Text}, {" then ", kTranslatedText},
                            {"C:\\a b.ini", kSystemText}}},
        {"%s and %s and %s!", {{"C:\\a b.ini", kSystemText}, {" and ", kTranslatedText},
                               {"caf\xC3\xA9", kUtf8Text}, {" and ", kTranslatedText},
                               {"!", kTranslatedText}}},
        {"100% sure, %d", {{"100% sure, %d", kTranslatedText}}},
        {"%1$s%1$s", {{"C:\\a b.ini", kSystemText}, {"C:\\a b.ini", kSystemText}}},
    };
    for (const FillCase& c : cases) {
        FillPlaceholders({c.text, kTranslatedText}, args, 2, &text);
        EXPECT_EQ(c.pieces, Pieces(text)) << c.text;
    }
}

}  // namespace
