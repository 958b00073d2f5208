// pondel-check's texts in its user's language. check_texts.def lists them,
// with their English forms; the translations are the PO files of
// po/pondel-check/, made into tables linked into the check programs only
// (check_catalogues.h), apart from Pondel's own, which Pondel carries alone.
#ifndef PONDEL_CHECK_TEXTS_CHECK_TEXTS_H
#define PONDEL_CHECK_TEXTS_CHECK_TEXTS_H

enum CheckTextId : int {
#define PONDEL_CHECK_TEXT(name, english) name,
#include "check/texts/check_texts.def"
#undef PONDEL_CHECK_TEXT
    kCheckTextCount
};

// The text in the user's language (UserLanguageCode: a translation whose
// language is the user's, else English), in UTF-8 (kTranslatedText). A text
// a translation lacks is the English one.
const char* CheckText(CheckTextId id);

// The text's English form, as check_texts.def has it (ASCII).
const char* EnglishCheckText(CheckTextId id);

#endif
