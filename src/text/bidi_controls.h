// The characters that change the order in which the text around them is
// shown: the bidirectional embeddings and overrides (U+202A-U+202E), the
// isolates (U+2066-U+2069) and the marks (U+200E, U+200F, U+061C). In a name
// they make "report<U+202E>txt.exe" read "reportexe.txt", so wherever an
// outside text is shown with its control characters escaped, these are
// escaped too.
#ifndef PONDEL_TEXT_BIDI_CONTROLS_H
#define PONDEL_TEXT_BIDI_CONTROLS_H

#include <cstddef>
#include <cstdint>

bool IsBidiControl(uint32_t codePoint);

// The length in bytes of the bidi control that begins at text[i] in UTF-8
// (size bytes in all), 0 when none begins there.
size_t Utf8BidiControlLength(const char* text, size_t size, size_t i);

// Copies length UTF-16 units of text to out with each bidi control written
// as its escape \uXXXX (six units), the form JSON gives it too; returns the
// number of units written (out null: only counts them).
size_t EscapeUtf16BidiControls(const char16_t* text, size_t length, char16_t* out);

#endif
