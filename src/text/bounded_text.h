// Copying and joining texts into fixed buffers without ever writing past them.
// A text that does not fit is not cut: the call fails and the buffer keeps
// what it held, so the caller can report it.
#ifndef PONDEL_TEXT_BOUNDED_TEXT_H
#define PONDEL_TEXT_BOUNDED_TEXT_H

#include <cstddef>

// Copies text into out (size bytes). true on success; false when text needs
// more than size-1 bytes, leaving out unchanged.
bool CopyText(char* out, size_t size, const char* text);

// Appends text to the NUL-terminated contents of out. true on success; false
// when the whole would need more than size-1 bytes, leaving out unchanged.
bool AppendText(char* out, size_t size, const char* text);

// Appends the first count bytes of text (which has at least count bytes).
bool AppendBytes(char* out, size_t size, const char* text, size_t count);

#endif
