// The program's notice: its heading line, then one line of text.
#ifndef PONDEL_MESSAGES_PROGRAM_NOTICE_H
#define PONDEL_MESSAGES_PROGRAM_NOTICE_H

#include "platform/platform.h"
#include "text/texts.h"

// Shows "=== Pondel Ver.0.21 ... ===", a line feed and the text id, with the
// exclamation icon and OK only.
void ShowProgramNotice(WindowHandle owner, const char* caption, TextId id);

#endif
