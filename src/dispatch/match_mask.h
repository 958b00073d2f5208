// The wildcard masks of the pattern sections.
#ifndef PONDEL_DISPATCH_MATCH_MASK_H
#define PONDEL_DISPATCH_MATCH_MASK_H

#include <cstddef>

#include "text/ascii.h"

// 0 when name (a last path component) matches mask, 1 when it does not.
int MatchMask(const char* name, const char* mask);

// A mask as MatchMask reads it, read once for a mask that is tested against
// many names: its length, whether it holds a byte that may begin a
// double-byte character, whether its '?' takes a whole UTF-8 character, and
// what a name it matches must end with. It refers to the mask's text, which
// must outlive it and stay as it is.
struct PreparedMask {
    const char* text;
    size_t length;
    bool hasLeadBytes;
    bool utf8Question;
    // The bytes after the mask's last star (all of it when it has none),
    // without a final dot, when they are plain bytes: a name that it matches
    // ends with the same bytes but for the case of A-Z, before its own final
    // dot if it has one. tailLength 0: none (or a '?' or a double-byte
    // character there).
    const char* tail;
    size_t tailLength;
};

void PrepareMask(const char* mask, PreparedMask* prepared);

// The length of text (length bytes) without its final dot, if it has one: a
// name and a mask are both compared as if they ended with one dot.
inline size_t WithoutFinalDot(const char* text, size_t length) {
    return length > 0 && text[length - 1] == '.' ? length - 1 : length;
}

// MatchPreparedMask's walk over the mask, for a name that ends with the
// mask's tail.
int WalkPreparedMask(const char* name, size_t nameLength, const PreparedMask& mask);

// What MatchMask gives for the name (nameLength bytes) and the prepared mask.
// A name that does not end with the mask's tail is turned away here, where
// the caller's loop over its masks sees it: most names meet most masks of a
// pattern so.
inline int MatchPreparedMask(const char* name, size_t nameLength, const PreparedMask& mask) {
    const size_t core = WithoutFinalDot(name, nameLength);
    if (core < mask.tailLength ||
        !EqualBytesIgnoringAsciiCase(name + core - mask.tailLength, mask.tail, mask.tailLength)) {
        return 1;
    }
    return WalkPreparedMask(name, nameLength, mask);
}

#endif
