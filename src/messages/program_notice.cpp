// The heading-and-line notice shared by the defaults-written and usage notices.
#include "messages/program_notice.h"

#include "messages/message_text.h"
#include "text/fixed_texts.h"

void ShowProgramNotice(WindowHandle owner, const char* caption, TextId id) {
    MessageText text;
    BuildMessageText(id, nullptr, 0, &text);
    TextPiece pieces[kMaxMessagePieces + 1] = {{kNoticeHeading, kProgramText}};
    for (int i = 0; i < text.count; ++i) {
        pieces[i + 1] = text.pieces[i];
    }
    ShowMessage(owner, pieces, text.count + 1, caption, kNoticeOk);
}
