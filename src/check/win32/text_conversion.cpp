// Texts for pondel-check's output on Windows. Every text goes through UTF-16
// from its own code page: plain output is composed in UTF-8 and written to a
// console as UTF-16, to a file or a pipe in the ANSI code page; JSON is UTF-8.
// An outside text shows its bidirectional controls escaped
// (text/bidi_controls.h), as the dialogs show them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <io.h>

#include "check/check_system.h"
#include "text/bidi_controls.h"
#include "text/fixed_texts.h"

namespace {

UINT CodePageOf(TextKind kind) {
    if (kind == kProgramText) {
        return kFixedTextCodePage;
    }
    return kind == kUtf8Text || kind == kTranslatedText ? CP_UTF8 : CP_ACP;
}

std::wstring Wide(const char* text, size_t length, UINT from) {
    if (length == 0) {
        return std::wstring();
    }
    int size = static_cast<int>(length);
    int wideLength = MultiByteToWideChar(from, 0, text, size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text, size, &wide[0], wideLength);
    return wide;
}

void AppendNarrow(std::string* out, const std::wstring& wide, UINT to) {
    if (wide.empty()) {
        return;
    }
    int wideLength = static_cast<int>(wide.size());
    int size = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, &converted[0], size, nullptr, nullptr);
    *out += converted;
}

// The console behind stream, or nullptr when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void WriteConsoleText(HANDLE console, const std::wstring& wide) {
    // In pieces: older consoles refuse one write larger than their buffer.
    const size_t kPiece = 8192;
    size_t done = 0;
    DWORD written = 0;
    while (done < wide.size()) {
        DWORD size = static_cast<DWORD>(std::min(kPiece, wide.size() - done));
        if (!WriteConsoleW(console, wide.data() + done, size, &written, nullptr) || written == 0) {
            return;
        }
        done += written;
    }
}

}  // namespace

void AppendUtf8(std::string* out, const char* text, TextKind kind) {
    AppendNarrow(out, Wide(text, std::strlen(text), CodePageOf(kind)), CP_UTF8);
}

void AppendOutputText(std::string* out, const char* text, TextKind kind) {
    const std::wstring wide = Wide(text, std::strlen(text), CodePageOf(kind));
    if (kind == kProgramText || kind == kTranslatedText) {
        AppendNarrow(out, wide, CP_UTF8);
        return;
    }
    const char16_t* units = reinterpret_cast<const char16_t*>(wide.data());
    std::wstring shown(EscapeUtf16BidiControls(units, wide.size(), nullptr), L'\0');
    EscapeUtf16BidiControls(units, wide.size(), reinterpret_cast<char16_t*>(&shown[0]));
    AppendNarrow(out, shown, CP_UTF8);
}

void WriteOutput(std::FILE* stream, const std::string& text, OutputForm form) {
    std::fflush(stream);
    HANDLE console = ConsoleOf(stream);
    if (console != nullptr) {
        WriteConsoleText(console, Wide(text.data(), text.size(), CP_UTF8));
    } else if (form == kPlainOutput) {
        std::string narrow;
        AppendNarrow(&narrow, Wide(text.data(), text.size(), CP_UTF8), CP_ACP);
        std::fwrite(narrow.data(), 1, narrow.size(), stream);
    } else {
        std::fwrite(text.data(), 1, text.size(), stream);
    }
    std::fflush(stream);
}
