// Quoting for the Windows convention. A naive "put quotes around it" breaks
// on a directory's trailing backslash: "C:\dir\" reads back as C:\dir" and
// swallows the rest of the line. Backslashes only mean something right before
// a quote, so only those runs are doubled. A text that ends with half a
// double-byte character has no writing at all: whatever byte comes after its
// lead byte, the reader takes it as the second half.
#include "text/quote_argument.h"

#include <cstring>

#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"

namespace {

// A lead byte that stands alone: only the text's last byte can be one.
bool IsLoneLeadByte(const char* text, size_t i) {
    return CharacterLength(text, i) == 1 && IsLeadByte(static_cast<unsigned char>(text[i]));
}

bool EndsWithLoneLeadByte(const char* text) {
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (IsLoneLeadByte(text, i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NeedsQuotes(const char* text) {
    if (text[0] == '\0') {
        return true;
    }
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || IsLoneLeadByte(text, i)) {
            return true;
        }
    }
    return false;
}

QuoteResult AppendQuotedArgument(char* out, size_t size, const char* text) {
    if (EndsWithLoneLeadByte(text)) {
        return kQuoteImpossible;
    }
    size_t start = std::strlen(out);
    bool fits = AppendText(out, size, "\"");
    size_t backslashes = 0;  // the run of backslashes just copied
    for (size_t i = 0; fits && text[i] != '\0';) {
        size_t length = CharacterLength(text, i);
        if (length == 1 && text[i] == '"') {
            // Double the run before it, then escape the quote itself.
            for (size_t k = 0; fits && k < backslashes; ++k) {
                fits = AppendText(out, size, "\\");
            }
            fits = fits && AppendText(out, size, "\\\"");
            backslashes = 0;
        } else {
            fits = AppendBytes(out, size, text + i, length);
            backslashes = (length == 1 && text[i] == '\\') ? backslashes + 1 : 0;
        }
        i += length;
    }
    for (size_t k = 0; fits && k < backslashes; ++k) {
        fits = AppendText(out, size, "\\");
    }
    fits = fits && AppendText(out, size, "\"");
    if (!fits) {
        out[start] = '\0';
        return kQuoteNoRoom;
    }
    return kQuoted;
}
