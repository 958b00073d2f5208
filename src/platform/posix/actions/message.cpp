// Message dialogs on a terminal. With a terminal on standard input the
// caption, the text and the buttons go to standard error and the answer is
// read from standard input; without one the text goes to standard error and
// the answer is the one Escape gives (OK, No, Cancel), so that nothing is
// created or retried without the user's consent.
#include <langinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "platform/platform.h"
#include "platform/posix/reads/convert_text.h"

namespace {

void WriteBytes(void* out, const char* bytes, size_t size) {
    std::fwrite(bytes, 1, size, static_cast<FILE*>(out));
}

// Writes Shift_JIS text converted to the locale's character set; bytes that
// have no conversion are shown as '?'.
void WriteFixedText(FILE* out, const char* text) {
    ConvertText(text, "CP932", nl_langinfo(CODESET), "?", WriteBytes, out);
}

void WriteMessage(FILE* out, const TextPiece* pieces, int pieceCount, const char* caption) {
    std::fprintf(out, "[%s]\n", caption);
    for (int i = 0; i < pieceCount; ++i) {
        if (pieces[i].isFixedText) {
            WriteFixedText(out, pieces[i].bytes);
        } else {
            std::fputs(pieces[i].bytes, out);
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
    const char* prompt;
    Choice first;
    Choice second;
    MessageAnswer escapeAnswer;
    MessageAnswer enterAnswer;  // kAnswerNone: Enter alone chooses nothing
};

Buttons ButtonsOf(MessageKind kind) {
    switch (kind) {
        case kQuestionYesNo:
            return {"[Y]es / [N]o ? ", kYes, kNo, kAnswerNo, kAnswerNone};
        case kStopOkCancel:
            return {"[O]K / [C]ancel ? ", kOk, kCancel, kAnswerCancel, kAnswerNone};
        default:
            return {"[O]K ? ", kOk, kOk, kAnswerOk, kAnswerOk};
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
    WriteMessage(stderr, pieces, pieceCount, caption);
    if (!isatty(STDIN_FILENO)) {
        std::fflush(stderr);
        return buttons.escapeAnswer;
    }
    for (;;) {
        std::fputs(buttons.prompt, stderr);
        std::fflush(stderr);
        char line[64];
        if (std::fgets(line, sizeof(line), stdin) == nullptr) {
            return buttons.escapeAnswer;
        }
        MessageAnswer answer = AnswerOf(buttons, line);
        if (answer != kAnswerNone) {
            return answer;
        }
    }
}
