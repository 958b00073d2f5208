// Message dialogs. The program's fixed texts are Shift_JIS (UTF-8 in the
// UTF-8 program), the variable parts are in the system's code page, and a name
// the code page cannot hold comes in UTF-8, so the pieces are converted to
// UTF-16 each from its own code page and shown through the wide dialog: the
// text reads correctly whatever the system's code page is. The owner is the main
// form, whose window is made when the first dialog asks for it.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/actions/dialog_owner.h"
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

// Converts text from codePage and appends it at out (null: only counts).
// Returns the number of UTF-16 units.
int Widen(UINT codePage, const char* text, wchar_t* out, int room) {
    int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        return 0;
    }
    return MultiByteToWideChar(codePage, 0, text, length, out, out != nullptr ? room : 0);
}

// The joined, converted pieces; null when the memory cannot be had.
wchar_t* WidenPieces(const TextPiece* pieces, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
        total += Widen(CodePageOf(pieces[i].kind), pieces[i].bytes, nullptr, 0);
    }
    wchar_t* wide = static_cast<wchar_t*>(std::malloc((static_cast<size_t>(total) + 1) *
                                                      sizeof(wchar_t)));
    if (wide == nullptr) {
        return nullptr;
    }
    int used = 0;
    for (int i = 0; i < count; ++i) {
        used += Widen(CodePageOf(pieces[i].kind), pieces[i].bytes, wide + used, total - used);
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
