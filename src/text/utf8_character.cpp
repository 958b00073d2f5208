// UTF-8 characters by their lead byte: 110xxxxx two bytes, 1110xxxx three,
// 11110xxx four, each continuation byte 10xxxxxx.
#include "text/utf8_character.h"

// Walks lead byte to lead byte up to length, so a NUL counts as an ordinary character and zero
// bytes give true.
bool IsUtf8(const char* bytes, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;) {
        const unsigned char lead = p[i];
        // Zero marks a byte that can begin no character: a stray continuation byte, 0xC0 or 0xC1
        // (overlong forms only), or 0xF5 and above.
        size_t count = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF                 ? 3
                       : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                      : 0;
        // Checked before the bytes after the lead are read: E3 81 with length 2 fails here, as 0 +
        // 3 > 2.
        if (count == 0 || i + count > length) {
            return false;
        }
        for (size_t k = 1; k < count; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        // The second byte's range rules out overlong forms, surrogates and
        // what lies past U+10FFFF.
        if ((lead == 0xE0 && p[i + 1] < 0xA0) || (lead == 0xED && p[i + 1] > 0x9F) ||
            (lead == 0xF0 && p[i + 1] < 0x90) || (lead == 0xF4 && p[i + 1] > 0x8F)) {
            return false;
        }
        i += count;
    }
    return true;
}

size_t Utf8CharacterLength(const char* text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                                                         : 1;
    // A terminating NUL is no continuation byte, so the scan stops there. Second-byte ranges go
    // unchecked: E0 80 80 gives 3, though IsUtf8 rejects it.
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}
