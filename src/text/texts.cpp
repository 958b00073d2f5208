// The texts in the user's language (texts.h). The language is asked for at
// each text: a program says little, and so it never keeps a choice of its
// own.
#include "text/texts.h"

#include <cstring>

#include "text/catalogues.h"

namespace {

const char* const kEnglishTexts[] = {
#define PONDEL_TEXT(name, english) english,
#include "text/texts.def"
#undef PONDEL_TEXT
};

}  // namespace

void UserLanguageCode(char* out, size_t size) {
    UserLanguage(out, size);
    out[std::strcspn(out, "_-.@")] = '\0';
}

TextPiece ProgramText(TextId id) {
    const Catalogue* catalogue = UsersCatalogue(kCatalogues, kCatalogueCount);
    if (catalogue != nullptr && catalogue->texts[id] != nullptr) {
        return {catalogue->texts[id], catalogue->kind};
    }
    return {kEnglishTexts[id], kProgramText};
}

const char* EnglishText(TextId id) { return kEnglishTexts[id]; }
