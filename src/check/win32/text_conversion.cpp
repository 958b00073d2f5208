// Texts for pondel-check's output on Windows: the ANSI code page for plain
// text (the program's fixed texts converted to it), UTF-8 for JSON. Both go
// through UTF-16, each text from its own code page.
#include <windows.h>

#include <cstring>

#include "check/check_system.h"
#include "text/fixed_texts.h"

namespace {

UINT CodePageOf(TextKind kind) {
    if (kind == kProgramText) {
        return kFixedTextCodePage;
    }
    return kind == kUtf8Text || kind == kTranslatedText ? CP_UTF8 : CP_ACP;
}

void Convert(std::string* out, const char* text, UINT from, UINT to) {
    int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        return;
    }
    int wideLength = MultiByteToWideChar(from, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text, length, &wide[0], wideLength);
    int size = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, &converted[0], size, nullptr, nullptr);
    *out += converted;
}

}  // namespace

void AppendUtf8(std::string* out, const char* text, TextKind kind) {
    Convert(out, text, CodePageOf(kind), CP_UTF8);
}

void AppendOutputText(std::string* out, const char* text, TextKind kind) {
    if (kind == kSystemText) {
        *out += text;
    } else {
        Convert(out, text, CodePageOf(kind), CP_ACP);
    }
}
