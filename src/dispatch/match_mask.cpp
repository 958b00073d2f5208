// Wildcard masks, close to the file masks of the old 8.3 file systems.
//
// Both the name and the mask are compared as if they ended with a dot (one is
// added unless the text already ends with one). Then, walking the mask:
//   *        takes name bytes up to the next dot of the name, never past it
//   ?        takes any single byte (a dot, or half of a double-byte character);
//            where the code page is UTF-8, one whole character
//   lead     a double-byte character matches the same two bytes of the name
//   other    matches the same byte, A-Z compared as a-z
// The name must be used up exactly when the mask is.
//
// The added dot is not copied into a buffer: a name or mask of any length is
// compared as if it were there.
#include "dispatch/match_mask.h"

#include <cstring>

#include "platform/platform.h"
#include "text/ascii.h"
#include "text/utf8_character.h"

namespace {

// A text seen with its final dot added.
struct Dotted {
    const char* text;
    size_t length;        // of text
    size_t dottedLength;  // with the added dot

    explicit Dotted(const char* t) : text(t), length(std::strlen(t)) {
        dottedLength = (length > 0 && t[length - 1] == '.') ? length : length + 1;
    }
    unsigned char At(size_t i) const {
        if (i < length) {
            return static_cast<unsigned char>(text[i]);
        }
        return i < dottedLength ? '.' : '\0';
    }
};

}  // namespace

int MatchMask(const char* name, const char* mask) {
    const Dotted n(name);
    const Dotted m(mask);
    size_t ni = 0;
    size_t mi = 0;
    while (ni < n.dottedLength) {
        unsigned char c = m.At(mi);
        if (c >= 0x80 && IsLeadByte(c)) {  // no lead byte is below 0x80
            if (c != n.At(ni) || m.At(mi + 1) != n.At(ni + 1)) {
                return 1;
            }
            mi += 2;
            ni += 2;
        } else if (c == '*') {
            if (n.At(ni) == '.') {
                ++mi;
            } else {
                ++ni;
            }
        } else if (c == '?') {
            ++mi;
            ni += ni < n.length && CodePageIsUtf8() ? Utf8CharacterLength(name, ni) : 1;
        } else if (c != '\0' && AsciiLower(c) == AsciiLower(n.At(ni))) {
            ++mi;
            ++ni;
        } else {
            return 1;
        }
    }
    return m.At(mi) == '\0' ? 0 : 1;
}
