// The wildcard masks of the pattern sections.
#ifndef PONDEL_DISPATCH_MATCH_MASK_H
#define PONDEL_DISPATCH_MATCH_MASK_H

#include <cstddef>

// 0 when name (a last path component) matches mask, 1 when it does not.
int MatchMask(const char* name, const char* mask);

// A mask as MatchMask reads it, read once for a mask that is tested against
// many names: its length, whether it holds a byte that may begin a
// double-byte character, and whether its '?' takes a whole UTF-8 character.
// It refers to the mask's text, which must outlive it and stay as it is.
struct PreparedMask {
    const char* text;
    size_t length;
    bool hasLeadBytes;
    bool utf8Question;
};

void PrepareMask(const char* mask, PreparedMask* prepared);

// What MatchMask gives for the name (nameLength bytes) and the prepared mask.
int MatchPreparedMask(const char* name, size_t nameLength, const PreparedMask& mask);

#endif
