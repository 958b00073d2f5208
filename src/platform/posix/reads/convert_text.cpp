// Character set conversion with iconv: a character with no conversion is
// replaced once and the conversion goes on after it, so no text is lost whole
// and no byte of a double-byte character is shown as a character of its own.
#include "platform/posix/reads/convert_text.h"

#include <iconv.h>
#include <strings.h>

#include <cstring>

namespace {

bool IsNamed(const char* set, const char* const* names) {
    for (; *names != nullptr; ++names) {
        if (strcasecmp(set, *names) == 0) {
            return true;
        }
    }
    return false;
}

// The length of the character of set that begins at bytes (left > 0 of
// them): a byte that begins no character counts as one.
size_t CharacterBytes(const char* set, const unsigned char* bytes, size_t left) {
    static const char* const kUtf8[] = {"UTF-8", "UTF8", nullptr};
    static const char* const kShiftJis[] = {"CP932", "SHIFT_JIS", "SHIFT-JIS", "SJIS",
                                            "WINDOWS-31J", nullptr};
    size_t length = 1;
    if (IsNamed(set, kUtf8)) {
        length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : bytes[0] >= 0xC0 ? 2 : 1;
        for (size_t i = 1; i < length && i < left; ++i) {
            if ((bytes[i] & 0xC0) != 0x80) {
                return i;
            }
        }
    } else if (IsNamed(set, kShiftJis)) {
        const bool lead = (bytes[0] >= 0x81 && bytes[0] <= 0x9F) || bytes[0] >= 0xE0;
        length = lead && left > 1 && bytes[1] >= 0x40 ? 2 : 1;
    }
    return length < left ? length : left;
}

}  // namespace

void ConvertText(const char* text, const char* from, const char* to, const char* replacement,
                 ConvertedBytes emit, void* context) {
    iconv_t convert = iconv_open(to, from);
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        emit(context, text, std::strlen(text));
        return;
    }
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    while (inLeft > 0) {
        char buffer[256];
        char* outPos = buffer;
        size_t outLeft = sizeof(buffer);
        size_t result = iconv(convert, &in, &inLeft, &outPos, &outLeft);
        emit(context, buffer, sizeof(buffer) - outLeft);
        if (result == static_cast<size_t>(-1) && outLeft == sizeof(buffer)) {
            // Not convertible and nothing written: replace the character and
            // go on after it.
            emit(context, replacement, std::strlen(replacement));
            size_t skip = CharacterBytes(from, reinterpret_cast<unsigned char*>(in), inLeft);
            in += skip;
            inLeft -= skip;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(convert);
}
