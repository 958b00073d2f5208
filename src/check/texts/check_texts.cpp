// The check's texts in the user's language (check_texts.h), asked for at each
// text, as Pondel's own are.
#include "check/texts/check_texts.h"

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
    const CheckCatalogue* catalogue = UsersCatalogue(kCheckCatalogues, kCheckCatalogueCount);
    return catalogue != nullptr && catalogue->texts[id] != nullptr ? catalogue->texts[id]
                                                                    : kEnglishCheckTexts[id];
}

const char* EnglishCheckText(CheckTextId id) { return kEnglishCheckTexts[id]; }
