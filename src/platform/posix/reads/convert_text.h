// Converting a text from one character set to another with iconv, for the
// dialogs and for pondel-check's output.
#ifndef PONDEL_PLATFORM_POSIX_READS_CONVERT_TEXT_H
#define PONDEL_PLATFORM_POSIX_READS_CONVERT_TEXT_H

#include <cstddef>

// Receives converted bytes, piece by piece.
typedef void (*ConvertedBytes)(void* context, const char* bytes, size_t size);

// Converts text (NUL-terminated) from the character set from to the set to
// and hands the result to emit; a character that does not convert (or a byte
// that begins none) is handed on as one replacement. Without a converter
// between the two the bytes pass unchanged.
void ConvertText(const char* text, const char* from, const char* to, const char* replacement,
                 ConvertedBytes emit, void* context);

#endif
