// The parts of the main form: the icon picture, the panel with the program's
// name and version, and the copyright label. Each is a small child window
// that paints itself with the form's font on the form's button-face colour.
#ifndef PONDEL_FORM_WIN32_FORM_PARTS_H
#define PONDEL_FORM_WIN32_FORM_PARTS_H

#include <windows.h>

// What the parts paint with; owned by the form, which outlives its parts.
struct FormLook {
    HICON icon;
    HFONT font;
};

// Registers the window classes "TImage", "TPanel" and "TLabel". true on success.
bool RegisterFormParts(HINSTANCE instance);

// Creates one part at the given client position and size (already scaled).
HWND CreateFormPart(HWND form, const char* partClass, int id, RECT place, const char* text,
                    const FormLook* look);

#endif
