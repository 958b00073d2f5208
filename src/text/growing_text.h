// A text that grows as it is written, for texts with no fixed limit (a
// desktop entry's command, the command lines built from it). A write that
// cannot have its memory marks the text failed: the text is then given up
// whole, never used cut.
#ifndef PONDEL_TEXT_GROWING_TEXT_H
#define PONDEL_TEXT_GROWING_TEXT_H

#include <cstddef>

struct GrowingText {
    char* bytes;      // NUL-terminated after every write (null before the first)
    size_t length;    // the bytes written, without the NUL
    size_t capacity;
    bool failed;      // a write did not get its memory
};

constexpr GrowingText kEmptyGrowingText = {nullptr, 0, 0, false};

// Appends count bytes of bytes (which may hold NULs, to lay texts one after
// another). Nothing is written once the text has failed.
void AppendGrowingBytes(GrowingText* text, const char* bytes, size_t count);
void AppendGrowingText(GrowingText* text, const char* more);
void AppendGrowingByte(GrowingText* text, char byte);

// The text ("" before any write); null when it failed.
const char* GrowingTextValue(const GrowingText& text);

void ReleaseGrowingText(GrowingText* text);

#endif
