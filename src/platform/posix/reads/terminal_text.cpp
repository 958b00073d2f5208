// The terminal's texts (terminal_text.h). An outside text is walked as
// characters of the locale's set (mbrtowc, under the locale the program set
// at its start), so a double-byte character is never mistaken for bytes of
// its own and a multi-byte control character is escaped whole; so is a
// bidirectional control (text/bidi_controls.h), which would reorder what is
// shown around it.
#include "platform/posix/reads/terminal_text.h"

#include <langinfo.h>

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "text/bidi_controls.h"
#include "text/fixed_texts.h"

namespace {

void EmitEscaped(const unsigned char* bytes, size_t count, ConvertedBytes emit, void* context) {
    static const char kLetters[] = "abtnvfr";  // \a (7) to \r (13)
    for (size_t i = 0; i < count; ++i) {
        char escaped[5] = {'\\', 0, 0, 0, 0};
        if (bytes[i] >= 7 && bytes[i] <= 13) {
            escaped[1] = kLetters[bytes[i] - 7];
        } else {
            escaped[1] = static_cast<char>('0' + (bytes[i] >> 6));
            escaped[2] = static_cast<char>('0' + ((bytes[i] >> 3) & 7));
            escaped[3] = static_cast<char>('0' + (bytes[i] & 7));
        }
        emit(context, escaped, std::strlen(escaped));
    }
}

}  // namespace

const char* ProgramTextCharset(TextKind kind) {
    return kind == kTranslatedText || kFixedTextCodePage == kUtf8CodePage ? "UTF-8" : "CP932";
}

void ShowProgramText(const char* text, TextKind kind, ConvertedBytes emit, void* context) {
    ConvertText(text, ProgramTextCharset(kind), nl_langinfo(CODESET), "?", emit, context);
}

void ShowOutsideText(const char* text, ConvertedBytes emit, void* context, bool keepLineFeeds) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t left = std::strlen(text);
    std::mbstate_t state{};
    while (left > 0) {
        wchar_t character = 0;
        size_t length = std::mbrtowc(&character, reinterpret_cast<const char*>(p), left, &state);
        if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2) ||
            length == 0) {
            EmitEscaped(p, 1, emit, context);
            state = std::mbstate_t{};
            ++p;
            --left;
            continue;
        }
        const bool control = std::iswcntrl(static_cast<wint_t>(character)) ||
                             IsBidiControl(static_cast<uint32_t>(character));
        if (control && !(keepLineFeeds && character == L'\n')) {
            EmitEscaped(p, length, emit, context);
        } else {
            emit(context, reinterpret_cast<const char*>(p), length);
        }
        p += length;
        left -= length;
    }
}
