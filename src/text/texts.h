// The program's texts in its user's language. texts.def lists them, with
// their English forms; the translations are the PO files of po/, made into
// tables compiled into every program (catalogues.h), so no program needs a
// file beside it to speak its user's language.
#ifndef PONDEL_TEXT_TEXTS_H
#define PONDEL_TEXT_TEXTS_H

#include <cstring>

#include "platform/platform.h"

enum TextId : int {
#define PONDEL_TEXT(name, english) name,
#include "text/texts.def"
#undef PONDEL_TEXT
    kTextCount
};

// The text in the user's language (UserLanguage: a translation whose language
// is the user's, else English), as a piece in the character set it is in:
// Japanese in the program's own code page (kProgramText), every other
// translation in UTF-8 (kTranslatedText), English as texts.def has it (ASCII,
// the same in both). A text a translation lacks is the English one.
TextPiece ProgramText(TextId id);

// The user's language as the translations name it: the part of the user's
// language name (UserLanguage) before any '_', '-', '.' or '@'
// ("ja_JP.UTF-8": "ja").
void UserLanguageCode(char* out, size_t size);

// The catalogue of the user's language (UserLanguageCode) among count
// catalogues, each of which names its language (a PO file's name: "ja");
// null when none is the user's. Pondel's texts and pondel-check's are looked
// up alike.
template <typename Catalogue>
const Catalogue* UsersCatalogue(const Catalogue* catalogues, int count) {
    char language[32];
    UserLanguageCode(language, sizeof(language));
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(catalogues[i].language, language) == 0) {
            return &catalogues[i];
        }
    }
    return nullptr;
}

// The text's English form, as texts.def has it.
const char* EnglishText(TextId id);

#endif
