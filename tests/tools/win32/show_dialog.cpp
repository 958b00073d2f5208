// show_dialog.exe: a stand-in for a program that asks the user something,
// for the tests of the dialog driver itself.
//
//   show_dialog.exe FLAGS CAPTION TEXT [owned]
//
// Shows one message box with the MessageBox flags FLAGS (decimal or 0x hex),
// CAPTION and TEXT, and exits with the answer (IDOK 1, IDYES 6, ...). With
// "owned" the box is owned by a hidden window of the class ShowDialogOwner, as
// Pondel's boxes are owned by its main window.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

HWND CreateOwner(HINSTANCE instance) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = instance;
  window_class.lpszClassName = L"ShowDialogOwner";
  RegisterClassW(&window_class);
  return CreateWindowW(L"ShowDialogOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                       nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 4) return -1;
  UINT flags = static_cast<UINT>(std::wcstoul(arguments[1], nullptr, 0));
  HWND owner = nullptr;
  if (count > 4 && std::wcscmp(arguments[4], L"owned") == 0) owner = CreateOwner(instance);
  int answer = MessageBoxW(owner, arguments[3], arguments[2], flags);
  if (owner) DestroyWindow(owner);
  LocalFree(arguments);
  return answer;
}
