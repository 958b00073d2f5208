// The translations of pondel-check's texts, as cmake/catalogues.py writes
// them from po/pondel-check/*.po into the build tree; every one in UTF-8.
#ifndef PONDEL_CHECK_TEXTS_CHECK_CATALOGUES_H
#define PONDEL_CHECK_TEXTS_CHECK_CATALOGUES_H

#include "check/texts/check_texts.h"

struct CheckCatalogue {
    const char* language;                 // its PO file's name: "ja", "en"
    const char* texts[kCheckTextCount];  // null where it has no translation
};

extern const CheckCatalogue kCheckCatalogues[];
extern const int kCheckCatalogueCount;

#endif
