// Numbered names of the settings file ("Pattern12", "MaskStr3"), written
// without the C library's formatted output: the pattern stage forms one for
// every mask of every argument, and the formatter is the costliest part of
// that, and in pondel.exe the largest part of the program's code.
#ifndef PONDEL_TEXT_NUMBERED_NAME_H
#define PONDEL_TEXT_NUMBERED_NAME_H

#include <cstddef>

// Writes format, a text whose only conversion is one "%d", with number in
// decimal in its place, exactly as snprintf(out, size, format, number) would:
// cut to size - 1 bytes and NUL-terminated (size > 0).
void FormatNumberedName(char* out, size_t size, const char* format, int number);

#endif
