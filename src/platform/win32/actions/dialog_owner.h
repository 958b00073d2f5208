// What the Win32 dialog service asks of the dialogs' owner: a real window to
// own each dialog. The handle MainWindow gives is a DialogOwner; its owner
// (the main form) makes its window only when the first dialog or the splash
// needs it, so the dialog service asks for the window only as it shows one.
#ifndef PONDEL_PLATFORM_WIN32_ACTIONS_DIALOG_OWNER_H
#define PONDEL_PLATFORM_WIN32_ACTIONS_DIALOG_OWNER_H

#include <windows.h>

struct DialogOwner {
    // The owner's window, made now if it does not exist yet; null when the
    // system refuses a window.
    HWND (*window)(DialogOwner* owner);
};

#endif
