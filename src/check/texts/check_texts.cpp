// The check's texts in the user's language (check_texts.h), asked for at each
// text, as Pondel's own are.
#include "check/texts/check_texts.h"

#include <cstring>

#include "check/texts/check_catalogues.h"
#include "text/texts.h"

namespace {

const char* const kEnglishCheckTexts[] = {
#define PONDEL_CHECK_TEXT(name, english) english,
#include "check/texts/check_texts.def"
#undef PONDEL_CHECK_TEXT
};

}  // namespace

const char* CheckText(CheckTextId id) {
    char language[32];
    UserLanguageCode(language, sizeof(language));
    for (int i = 0; i < kCheckCatalogueCount; ++i) {
        const CheckCatalogue& catalogue = kCheckCatalogues[i];
        if (std::strcmp(catalogue.language, language) == 0 && catalogue.texts[id] != nullptr) {
            return catalogue.texts[id];
        }
    }
    return kEnglishCheckTexts[id];
}

const char* EnglishCheckText(CheckTextId id) { return kEnglishCheckTexts[id]; }
