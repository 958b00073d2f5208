// What the Win32 dialog service asks of the main form: a real window to own
// each dialog. The form hands out itself as the dialogs' owner (MainWindow)
// and makes its window only when the first dialog or the splash needs it.
#ifndef PONDEL_PLATFORM_WIN32_ACTIONS_DIALOG_OWNER_H
#define PONDEL_PLATFORM_WIN32_ACTIONS_DIALOG_OWNER_H

#include <windows.h>

#include "platform/platform.h"

// The window of the form that owner names (as MainWindow gave it), made now
// if it does not exist yet; null for no owner or when the system refuses a
// window.
HWND DialogOwnerWindow(WindowHandle owner);

#endif
