// The length of a UTF-8 character, for the places where the system's code page
// is UTF-8 and one character, not one byte, is meant (a mask's '?').
#ifndef PONDEL_TEXT_UTF8_CHARACTER_H
#define PONDEL_TEXT_UTF8_CHARACTER_H

#include <cstddef>

// The number of bytes (1 to 4) of the UTF-8 character that begins at text[i]:
// a lead byte with the continuation bytes that follow it, as many as it
// announces. A byte that begins no whole character counts as one.
size_t Utf8CharacterLength(const char* text, size_t i);

// true when the length bytes at bytes are UTF-8: every character in its
// shortest form, no surrogate, none past U+10FFFF.
bool IsUtf8(const char* bytes, size_t length);

#endif
