// A sentence of the check in words that can be told in any language: one of
// its texts (check_texts.h) with what fills its placeholders, each an outside
// text (a name, a path, a number, in the system's character set, shown as it
// stands) or another such wording (a reason within a sentence). A finding
// keeps its reason so, to be told in the user's language in the text output
// and in English in the JSON output, whose form programs rely on.
#ifndef PONDEL_CHECK_TEXTS_WORDING_H
#define PONDEL_CHECK_TEXTS_WORDING_H

#include <string>
#include <utility>
#include <vector>

#include "check/texts/check_texts.h"

struct Wording {
    CheckTextId id = kCheckTextCount;  // kCheckTextCount: the outside text alone
    std::string outside;
    std::vector<Wording> fillers;      // the placeholders' texts, in number order

    Wording() = default;
    Wording(CheckTextId text, std::vector<Wording> fill = {})
        : id(text), fillers(std::move(fill)) {}
    Wording(std::string text) : outside(std::move(text)) {}
    Wording(const char* text) : outside(text) {}
};

// The wording in English, its outside texts as they stand: in the system's
// character set, as the JSON output takes it.
std::string EnglishWording(const Wording& wording);

// Appends the wording in the user's language to the check's plain output
// (AppendOutputText, check_system.h): the texts as program texts, the outside
// texts as outside texts.
void AppendWording(std::string* out, const Wording& wording);

#endif
