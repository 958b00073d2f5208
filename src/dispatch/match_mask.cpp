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
// compared as if it were there. What the walk needs to know of the mask alone
// (its length, its lead bytes, the code page's '?') is worked out once by
// PrepareMask, so that a mask tested against every argument asks it once.
//
// After the mask's last star, plain bytes each take one byte of the name, and
// the name must be used up with them: so a name that does not end with those
// bytes (both seen with their final dot) is no match, found without the walk.
// A mask such as "*.txt" thus turns most names away by their last bytes.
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

    Dotted(const char* t, size_t l)
        : text(t), length(l), dottedLength(WithoutFinalDot(t, l) + 1) {}
    unsigned char At(size_t i) const {
        if (i < length) {
            return static_cast<unsigned char>(text[i]);
        }
        return i < dottedLength ? '.' : '\0';
    }
    // Where the first dot at or after i is: the added one when the text has
    // none there.
    size_t NextDot(size_t i) const {
        const void* dot = i < length ? std::memchr(text + i, '.', length - i) : nullptr;
        return dot != nullptr ? static_cast<size_t>(static_cast<const char*>(dot) - text) : length;
    }
};

}  // namespace

int WalkPreparedMask(const char* name, size_t nameLength, const PreparedMask& mask) {
    const Dotted n(name, nameLength);
    const Dotted m(mask.text, mask.length);
    size_t ni = 0;
    size_t mi = 0;
    while (ni < n.dottedLength) {
        unsigned char c = m.At(mi);
        if (c >= 0x80 && mask.hasLeadBytes && IsLeadByte(c)) {
            if (c != n.At(ni) || m.At(mi + 1) != n.At(ni + 1)) {
                return 1;
            }
            mi += 2;
            ni += 2;
        } else if (c == '*') {
            // The star takes every byte before the next dot, then ends.
            ni = n.NextDot(ni);
            ++mi;
        } else if (c == '?') {
            ++mi;
            ni += ni < n.length && mask.utf8Question ? Utf8CharacterLength(name, ni) : 1;
        } else if (c != '\0' && AsciiLower(c) == AsciiLower(n.At(ni))) {
            ++mi;
            ++ni;
        } else {
            return 1;
        }
    }
    return m.At(mi) == '\0' ? 0 : 1;
}

void PrepareMask(const char* mask, PreparedMask* prepared) {
    prepared->text = mask;
    prepared->length = std::strlen(mask);
    prepared->hasLeadBytes = false;
    for (size_t i = 0; i < prepared->length && !prepared->hasLeadBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        prepared->hasLeadBytes = c >= 0x80 && IsLeadByte(c);  // no lead byte is below 0x80
    }
    prepared->utf8Question =
        std::memchr(mask, '?', prepared->length) != nullptr && CodePageIsUtf8();
    // Without lead bytes every '*' is a star: none is the second byte of a
    // character.
    size_t tailStart = prepared->length;
    while (tailStart > 0 && mask[tailStart - 1] != '*') --tailStart;
    const bool plain = !prepared->hasLeadBytes &&
                       std::memchr(mask + tailStart, '?', prepared->length - tailStart) == nullptr;
    prepared->tail = mask + tailStart;
    prepared->tailLength = plain ? WithoutFinalDot(mask, prepared->length) - tailStart : 0;
}

int MatchMask(const char* name, const char* mask) {
    PreparedMask prepared;
    PrepareMask(mask, &prepared);
    return MatchPreparedMask(name, std::strlen(name), prepared);
}
