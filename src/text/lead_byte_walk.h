// The lead-byte rule shared by every scan of a name or a command: a lead byte
// of the system's code page begins a two-byte character, and the byte after it
// is not examined as a character of its own.
#ifndef PONDEL_TEXT_LEAD_BYTE_WALK_H
#define PONDEL_TEXT_LEAD_BYTE_WALK_H

#include <cstddef>

#include "platform/platform.h"

// The length (1 or 2) of the character at text[i]. A lead byte right before
// the end of the text stands alone. No code page has a lead byte below 0x80,
// and names are mostly ASCII: those bytes need not ask.
inline size_t CharacterLength(const char* text, size_t i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    return byte >= 0x80 && IsLeadByte(byte) && text[i + 1] != '\0' ? 2 : 1;
}

#endif
