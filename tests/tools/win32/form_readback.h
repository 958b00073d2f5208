// What the driver reads back of the program's main form: its class, styles,
// place and size, font, icon and child parts, as one JSON record.
#ifndef PONDEL_TESTS_TOOLS_WIN32_FORM_READBACK_H
#define PONDEL_TESTS_TOOLS_WIN32_FORM_READBACK_H

#include <windows.h>

#include <string>

// Sends the registered message question to window with the driver's hook in
// its thread (see drive_icon_hook.cpp) and returns the hook's reply.
LRESULT AskInsideProgram(HWND window, const char* question, WPARAM wparam);

// The visible top-level window of class "TForm1" of the process, or null.
HWND FindVisibleForm(DWORD pid);

// The fields of the "window" record (without braces), texts as hex of their
// ANSI bytes, the font's face as hex of its UTF-8 bytes.
std::string DescribeForm(HWND form);

#endif
