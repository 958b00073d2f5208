// drive_icon_hook.dll: tells the dialog driver which standard icon a message
// dialog of another process shows. Icon handles are private to a process (under
// Wine too), so the driver cannot compare the dialog's icon with its own
// LoadIcon handles, and reading the pixels fails where dialogs of tests that
// run at once overlap. Instead the driver hooks the dialog's thread with this
// DLL and sends the icon control the registered message below; inside the
// program the hook compares the control's icon with the standard ones and
// replies with its kind:
//   1 exclamation, 2 hand, 3 question, 4 information, 5 other or no icon.
// A reply of 0 thus means that the hook did not run. Fonts are private to a
// process too; for the main form's inspection the hook also answers:
//   PondelDriveFont      (charset << 16) | (height & 0xFFFF) of WM_GETFONT's font
//   PondelDriveFontFace  UTF-16 unit number wParam of its face name (0 past the end)
//   PondelDriveFormIcon  1 when the window has a big and a small icon
//   PondelDriveTextExtent (height << 15) | width of the window's text drawn in
//                         that font (GetTextExtentPoint32W), in pixels
//   PondelDriveTextSize  the same for the whole text drawn with DrawTextW:
//                        wParam is (flags << 16) | width, the flags DrawText's
//                        (DT_CALCRECT added), the width the one it breaks
//                        lines at (setup_pages.exe)
// each with 1 << 30 added, so that 0 still means the hook did not run.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK DriveIconHook(int code, WPARAM wparam,
                                                               LPARAM lparam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (call->message == RegisterWindowMessageA("PondelDriveIconKind") && InSendMessage()) {
      HICON icon = reinterpret_cast<HICON>(SendMessageA(call->hwnd, STM_GETICON, 0, 0));
      const LPCSTR standard[] = {IDI_EXCLAMATION, IDI_HAND, IDI_QUESTION, IDI_ASTERISK};
      LRESULT kind = 5;
      for (int i = 0; i < 4 && kind == 5; ++i) {
        if (icon && icon == LoadIconA(nullptr, standard[i])) kind = i + 1;
      }
      ReplyMessage(kind);
    } else if (InSendMessage() && (call->message == RegisterWindowMessageA("PondelDriveFont") ||
                                   call->message == RegisterWindowMessageA("PondelDriveFontFace") ||
                                   call->message == RegisterWindowMessageA("PondelDriveFormIcon") ||
                                   call->message == RegisterWindowMessageA("PondelDriveTextExtent") ||
                                   call->message == RegisterWindowMessageA("PondelDriveTextSize"))) {
      const LRESULT answered = 1 << 30;
      HFONT font = reinterpret_cast<HFONT>(SendMessageA(call->hwnd, WM_GETFONT, 0, 0));
      LOGFONTW description = {};
      bool described = font && GetObjectW(font, sizeof description, &description);
      if (call->message == RegisterWindowMessageA("PondelDriveFont")) {
        ReplyMessage(described ? answered | (description.lfCharSet << 16) |
                                     (description.lfHeight & 0xFFFF)
                               : answered);
      } else if (call->message == RegisterWindowMessageA("PondelDriveFontFace")) {
        ReplyMessage(answered | (described && call->wParam < LF_FACESIZE
                                     ? description.lfFaceName[call->wParam] : 0));
      } else if (call->message == RegisterWindowMessageA("PondelDriveTextExtent")) {
        wchar_t text[256] = L"";
        GetWindowTextW(call->hwnd, text, 256);
        SIZE extent = {0, 0};
        HDC dc = GetDC(call->hwnd);
        HGDIOBJ previous = SelectObject(dc, font);
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        SelectObject(dc, previous);
        ReleaseDC(call->hwnd, dc);
        ReplyMessage(answered | ((extent.cy & 0x7FFF) << 15) | (extent.cx & 0x7FFF));
      } else if (call->message == RegisterWindowMessageA("PondelDriveTextSize")) {
        int length = GetWindowTextLengthW(call->hwnd);
        wchar_t* text = new wchar_t[length + 1];
        length = GetWindowTextW(call->hwnd, text, length + 1);
        RECT bounds = {0, 0, static_cast<LONG>(call->wParam & 0xFFFF), 0};
        HDC dc = GetDC(call->hwnd);
        HGDIOBJ previous = SelectObject(dc, font);
        DrawTextW(dc, text, length, &bounds, static_cast<UINT>(call->wParam >> 16) | DT_CALCRECT);
        SelectObject(dc, previous);
        ReleaseDC(call->hwnd, dc);
        delete[] text;
        ReplyMessage(answered | (((bounds.bottom - bounds.top) & 0x7FFF) << 15) |
                     ((bounds.right - bounds.left) & 0x7FFF));
      } else {
        bool both = SendMessageA(call->hwnd, WM_GETICON, ICON_BIG, 0) &&
                    SendMessageA(call->hwnd, WM_GETICON, ICON_SMALL, 0);
        ReplyMessage(answered | (both ? 1 : 0));
      }
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
