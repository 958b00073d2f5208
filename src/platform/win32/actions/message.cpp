// Message dialogs. The program's fixed texts are Shift_JIS (UTF-8 in the
// UTF-8 program), the variable parts are in the system's code page, and a name
// the code page cannot hold comes in UTF-8, so the pieces are converted to
// UTF-16 each from its own code page and shown through the wide dialog: the
// text reads correctly whatever the system's code page is. An outside piece
// shows its bidirectional controls escaped (text/bidi_controls.h), so a
// name cannot reorder what the dialog says. The owner is the main form,
// whose window is made when the first dialog asks for it.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/actions/dialog_owner.h"
#include "text/bidi_controls.h"
#include "text/fixed_texts.h"

namespace {

UINT CodePageOf(TextKind kind) {
    switch (kind) {
        case kProgramText:
            return kFixedTextCodePage;
        case kUtf8Text:
        case kTranslatedText:
            return CP_UTF8;
        default:
            return CP_ACP;
    }
}

// Converts text from codePage and appends it at out (null: only counts),
// an outside text with its bidi controls escaped. Returns the number of
// UTF-16 units.
int Widen(const TextPiece& piece, wchar_t* out) {
    const UINT codePage = CodePageOf(piece.kind);
    const int length = static_cast<int>(std::strlen(piece.bytes));
    const int units = length == 0 ? 0 : MultiByteToWideChar(codePage, 0, piece.bytes, length,
                                                            nullptr, 0);
    if (units == 0 || piece.kind == kProgramText || piece.kind == kTranslatedText) {
        return units == 0 || out == nullptr
                   ? units
                   : MultiByteToWideChar(codePage, 0, piece.bytes, length, out, units);
    }
    wchar_t* plain = static_cast<wchar_t*>(std::malloc(static_cast<size_t>(units) * sizeof(wchar_t)));
    if (plain == nullptr) {
        return -1;
    }
    MultiByteToWideChar(codePage, 0, piece.bytes, length, plain, units);
    const size_t shown = EscapeUtf16BidiControls(reinterpret_cast<const char16_t*>(plain),
                                                 static_cast<size_t>(units),
                                                 reinterpret_cast<char16_t*>(out));
    std::free(plain);
    return static_cast<int>(shown);
}

// The joined, converted pieces; null when the memory cannot be had.
wchar_t* WidenPieces(const TextPiece* pieces, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const int units = Widen(pieces[i], nullptr);
        if (units < 0) {
            return nullptr;
        }
        total += units;
    }
    wchar_t* wide = static_cast<wchar_t*>(std::malloc((static_cast<size_t>(total) + 1) *
                                                      sizeof(wchar_t)));
    if (wide == nullptr) {
        return nullptr;
    }
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const int units = Widen(pieces[i], wide + used);
        if (units < 0) {
            std::free(wide);
            return nullptr;
        }
        used += units;
    }
    wide[used] = L'\0';
    return wide;
}

UINT DialogFlags(MessageKind kind) {
    switch (kind) {
        case kQuestionYesNo:
            return MB_YESNO | MB_ICONEXCLAMATION;
        case kStopOkCancel:
            return MB_OKCANCEL | MB_ICONHAND;
        default:
            return MB_OK | MB_ICONEXCLAMATION;
    }
}

HWND OwnerWindow(WindowHandle owner) {
    DialogOwner* dialogOwner = static_cast<DialogOwner*>(owner);
    return dialogOwner != nullptr ? dialogOwner->window(dialogOwner) : nullptr;
}

}  // namespace

MessageAnswer ShowMessage(WindowHandle owner, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind) {
    const TextPiece captionPiece = {caption, kSystemText};
    wchar_t* text = WidenPieces(pieces, pieceCount);
    wchar_t* wideCaption = WidenPieces(&captionPiece, 1);
    MessageAnswer answer = kAnswerNone;
    if (text != nullptr && wideCaption != nullptr) {
        answer = static_cast<MessageAnswer>(
            MessageBoxW(OwnerWindow(owner), text, wideCaption, DialogFlags(kind)));
    }
    std::free(text);
    std::free(wideCaption);
    return answer;
}
