// Quoting for the Windows convention. A naive "put quotes around it" breaks
// on a directory's trailing backslash: "C:\dir\" reads back as C:\dir" and
// swallows the rest of the line. Backslashes only mean something right before
// a quote, so only those runs are doubled.
#include "text/quote_argument.h"

#include <cstring>

#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"

int NeedsQuotes(const char* text) {
    if (text[0] == '\0') {
        return 1;
    }
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '"') {
            return 1;
        }
    }
    return 0;
}

int AppendQuotedArgument(char* out, size_t size, const char* text) {
    size_t start = std::strlen(out);
    int fits = AppendText(out, size, "\"");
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
    }
    return fits;
}
