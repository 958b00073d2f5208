// The heading-and-line notice shared by the defaults-written and usage notices.
#include "messages/program_notice.h"

#include "text/fixed_texts.h"

void ShowProgramNotice(WindowHandle owner, const char* caption, const char* text) {
    const TextPiece pieces[] = {{kNoticeHeading, kProgramText}, {text, kProgramText}};
    ShowMessage(owner, pieces, 2, caption, kNoticeOk);
}
