// Character set conversion with iconv: a byte with no conversion is replaced
// and the conversion goes on after it, so no text is lost whole.
#include "platform/posix/reads/convert_text.h"

#include <iconv.h>

#include <cstring>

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
            // Not convertible and nothing written: replace it and go on.
            emit(context, replacement, std::strlen(replacement));
            ++in;
            --inLeft;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(convert);
}
