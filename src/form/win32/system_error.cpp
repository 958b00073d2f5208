// The stop-icon message with the system's own error text, for a window or a
// timer that cannot be had.
#include "form/win32/system_error.h"

#include <windows.h>

void ShowSystemError(const char* caption) {
    DWORD error = GetLastError();
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    MessageBoxA(nullptr, length != 0 ? text : "The system refused a window or a timer.", caption,
                MB_OK | MB_ICONHAND);
    LocalFree(text);
}
