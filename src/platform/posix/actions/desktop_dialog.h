// Message dialogs as windows of the desktop, for a program started without a
// terminal in a graphical session (a file manager's "Open with", a menu
// entry). GTK 3 is loaded when the first dialog is shown, never before, so a
// run that shows nothing costs what it costs without it.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_DESKTOP_DIALOG_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_DESKTOP_DIALOG_H

#include "platform/platform.h"

// At the desktop (CurrentSession): shows a modal dialog of kind with caption and the pieces' text, plain text
// in UTF-8 (never markup), with the buttons, icon and default button of the
// Windows dialog; Escape answers as it does there. true and *answer set when
// the dialog was shown; false when no dialog could be (no GTK, or no display
// it can open).
bool ShowDesktopDialog(const TextPiece* pieces, int pieceCount, const char* caption,
                       MessageKind kind, MessageAnswer* answer);

#endif
