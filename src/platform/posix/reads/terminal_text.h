// Texts on their way to a terminal. The program's own texts are converted to
// the locale's character set; a text from outside (a file name, a path, a
// command line) goes as it is, except what would drive the terminal or could
// not be shown: a name holding ESC, a carriage return or another control
// character must not retitle the window, clear the screen or overwrite a line
// of a question, so such characters are shown escaped, as git quotes names:
// \a \b \t \n \v \f \r, and octal (\033) for the others and for every byte
// that is no character of the locale's set.
#ifndef PONDEL_PLATFORM_POSIX_READS_TERMINAL_TEXT_H
#define PONDEL_PLATFORM_POSIX_READS_TERMINAL_TEXT_H

#include "platform/platform.h"
#include "platform/posix/reads/convert_text.h"

// A program text in the locale's character set, from its own: the fixed
// texts' (Shift_JIS) for kProgramText, UTF-8 for kTranslatedText; a character
// the set cannot hold is shown as one '?'.
void ShowProgramText(const char* text, TextKind kind, ConvertedBytes emit, void* context);

// true for the kinds of the program's own texts.
inline bool IsProgramText(TextKind kind) { return kind == kProgramText || kind == kTranslatedText; }

// The character set a program text of kind is in, for ConvertText.
const char* ProgramTextCharset(TextKind kind);

// An outside text in the locale's character set, its control characters and
// invalid bytes escaped. keepLineFeeds: a line feed stays one (for a report
// whose lines are joined with the texts in them before they are shown).
void ShowOutsideText(const char* text, ConvertedBytes emit, void* context,
                     bool keepLineFeeds = false);

#endif
