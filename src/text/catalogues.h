// The translations of the program's texts, as cmake/catalogues.py writes them
// from po/*.po into the build tree; they are compiled with the program's
// other fixed texts, in its own character set.
#ifndef PONDEL_TEXT_CATALOGUES_H
#define PONDEL_TEXT_CATALOGUES_H

#include "platform/platform.h"
#include "text/texts.h"

struct Catalogue {
    const char* language;      // its PO file's name: "ja", "en"
    TextKind kind;             // the character set of its texts
    const char* texts[kTextCount];  // null where it has no translation
};

extern const Catalogue kCatalogues[];
extern const int kCatalogueCount;

#endif
