// The bidirectional controls (bidi_controls.h). Each is two bytes (U+061C)
// or three in UTF-8.
#include "text/bidi_controls.h"

bool IsBidiControl(uint32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0x200E ||
           codePoint == 0x200F || codePoint == 0x061C;
}

size_t Utf8BidiControlLength(const char* text, size_t size, size_t i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text) + i;
    const size_t left = size - i;
    if (left >= 2 && p[0] == 0xD8 && p[1] == 0x9C) {
        return 2;
    }
    if (left < 3 || p[0] != 0xE2 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) {
        return 0;
    }
    const uint32_t codePoint = (0x2u << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return IsBidiControl(codePoint) ? 3 : 0;
}

size_t EscapeUtf16BidiControls(const char16_t* text, size_t length, char16_t* out) {
    static const char kDigits[] = "0123456789abcdef";
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        // Every bidi control is a single unit: all lie in the Basic
        // Multilingual Plane, none is a surrogate.
        if (!IsBidiControl(text[i])) {
            if (out != nullptr) {
                out[written] = text[i];
            }
            ++written;
            continue;
        }
        if (out != nullptr) {
            const char16_t escaped[6] = {u'\\', u'u', static_cast<char16_t>(kDigits[(text[i] >> 12) & 15]),
                                         static_cast<char16_t>(kDigits[(text[i] >> 8) & 15]),
                                         static_cast<char16_t>(kDigits[(text[i] >> 4) & 15]),
                                         static_cast<char16_t>(kDigits[text[i] & 15])};
            for (char16_t unit : escaped) {
                out[written++] = unit;
            }
        } else {
            written += 6;
        }
    }
    return written;
}
