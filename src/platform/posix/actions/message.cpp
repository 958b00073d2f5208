// Message dialogs natively. With a terminal on standard input the caption,
// the text and the buttons go to standard error and the answer is read from
// standard input. Without one, in a graphical session, the dialog is a
// window of the desktop (desktop_dialog.h). With neither (or no GTK) the text
// goes to standard error and the answer is the one Escape gives (OK, No,
// Cancel), so that nothing is created or retried without the user's consent.

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "platform/platform.h"
#include "platform/posix/actions/desktop_dialog.h"
#include "platform/posix/reads/terminal_text.h"
#include "text/texts.h"

namespace {

void WriteBytes(void* out, const char* bytes, size_t size) {
    std::fwrite(bytes, 1, size, static_cast<FILE*>(out));
}

// The caption and every piece from outside (paths, commands) go out with
// their control characters escaped, so that a file name cannot drive the
// terminal or change what the question says.
void WriteMessage(FILE* out, const TextPiece* pieces, int pieceCount, const char* caption) {
    std::fputc('[', out);
    ShowOutsideText(caption, WriteBytes, out);
    std::fputs("]\n", out);
    for (int i = 0; i < pieceCount; ++i) {
        if (IsProgramText(pieces[i].kind)) {
            ShowProgramText(pieces[i].bytes, pieces[i].kind, WriteBytes, out);
        } else {
            ShowOutsideText(pieces[i].bytes, WriteBytes, out);
        }
    }
    std::fputc('\n', out);
}

struct Choice {
    const char* word;
    const char* letter;
    MessageAnswer answer;
};

const Choice kOk = {"ok", "o", kAnswerOk};
const Choice kCancel = {"cancel", "c", kAnswerCancel};
const Choice kYes = {"yes", "y", kAnswerYes};
const Choice kNo = {"no", "n", kAnswerNo};

struct Buttons {
    TextId prompt;
    Choice first;
    Choice second;
    MessageAnswer escapeAnswer;
    MessageAnswer enterAnswer;  // kAnswerNone: Enter alone chooses nothing
};

Buttons ButtonsOf(MessageKind kind) {
    switch (kind) {
        case kQuestionYesNo:
            return {kTextPromptYesNo, kYes, kNo, kAnswerNo, kAnswerNone};
        case kStopOkCancel:
            return {kTextPromptOkCancel, kOk, kCancel, kAnswerCancel, kAnswerNone};
        default:
            return {kTextPromptOk, kOk, kOk, kAnswerOk, kAnswerOk};
    }
}

// The answer the line names, kAnswerNone when it names none.
MessageAnswer AnswerOf(const Buttons& buttons, char* line) {
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0') {
        return buttons.enterAnswer;
    }
    for (const Choice* choice : {&buttons.first, &buttons.second}) {
        if (strcasecmp(line, choice->word) == 0 || strcasecmp(line, choice->letter) == 0) {
            return choice->answer;
        }
    }
    return kAnswerNone;
}

}  // namespace

MessageAnswer ShowMessage(WindowHandle, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind) {
    Buttons buttons = ButtonsOf(kind);
    const UserSession session = CurrentSession();
    const bool terminal = session == kTerminalSession;
    MessageAnswer answer = kAnswerNone;
    if (session == kDesktopSession &&
        ShowDesktopDialog(pieces, pieceCount, caption, kind, &answer)) {
        return answer;
    }
    WriteMessage(stderr, pieces, pieceCount, caption);
    if (!terminal) {
        std::fflush(stderr);
        return buttons.escapeAnswer;
    }
    for (;;) {
        const TextPiece prompt = ProgramText(buttons.prompt);
        ShowProgramText(prompt.bytes, prompt.kind, WriteBytes, stderr);
        std::fflush(stderr);
        char line[64];
        if (std::fgets(line, sizeof(line), stdin) == nullptr) {
            return buttons.escapeAnswer;
        }
        answer = AnswerOf(buttons, line);
        if (answer != kAnswerNone) {
            return answer;
        }
    }
}
