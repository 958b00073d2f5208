// ASCII helpers for scans over byte strings in any code page. They look at
// ASCII bytes only, so a byte of a double-byte character (all at 0x40 and
// above, some of them the codes of ASCII letters) is compared as the caller's
// walk decides, never folded by a locale.
#ifndef PONDEL_TEXT_ASCII_H
#define PONDEL_TEXT_ASCII_H

#include <cstddef>

inline unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
inline char AsciiLower(char c) {
    return static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
}

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The blanks of a command line: space and tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// p past the blanks it begins with.
inline const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) {
        ++p;
    }
    return p;
}

// A separator of a Windows path: backslash or slash.
inline bool IsWindowsSeparator(char c) { return c == '\\' || c == '/'; }

// true when the first length bytes of text and of expected (which has at
// least length bytes) are the same but for the letter case of ASCII letters.
inline bool EqualBytesIgnoringAsciiCase(const char* text, const char* expected, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\0' || AsciiLower(text[i]) != AsciiLower(expected[i])) {
            return false;
        }
    }
    return true;
}

// true when text and expected are the same but for the letter case of ASCII
// letters.
inline bool EqualsIgnoringAsciiCase(const char* text, const char* expected) {
    for (; *text != '\0' && *expected != '\0'; ++text, ++expected) {
        if (AsciiLower(*text) != AsciiLower(*expected)) {
            return false;
        }
    }
    return *text == '\0' && *expected == '\0';
}

#endif
