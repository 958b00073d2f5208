// setup_pages.exe: walks through the pages of a setup program or an
// uninstaller made with NSIS, as a user who always takes the default button:
// it starts the program, and on each page records every visible control of
// the window with the size its text needs in its own font (measured inside
// the program by drive_icon_hook.dll: fonts are private to a process), saves
// a picture of the window, and presses the button with id 1 (Next, Install,
// Uninstall, Finish, Close) until the program ends.
//
//   setup_pages.exe --log FILE --shots FOLDER [--timeout SECONDS]
//                   --command-from-env NAME
//
// The command line comes from the environment variable NAME (in UTF-16, as
// Wine quotes every Unix argument again). Each page (the child dialog NSIS
// makes for each) is recorded when it comes; a page whose work goes on (the
// page that installs: its progress bar short of the end, or button 1
// disabled) is recorded again once it is done, if it stays, and button 1 is
// pressed once the page is done. The log has one JSON object per line,
// every text as the hex of its UTF-8 bytes:
//   {"event":"start","pid":N}
//   {"event":"page","index":N,"ms":N,"done":BOOL,"shot":HEX,"controls":[CONTROL,...]}
//     CONTROL: {"class":HEX,"id":N,"style":N,"text":HEX,"place":[x,y,w,h],
//               "box":N,"line":[w,h],"wrapped":[w,h]}
//     place: in the window's client area; box: the width a check box or a
//     radio button takes beside its text (0 for other controls); line: the
//     text drawn on one line; wrapped: the text broken into lines at the
//     control's client width less the box (DrawText with DT_WORDBREAK, as a
//     static control draws it); both null when the hook did not answer.
//   {"event":"end","how":"exit"|"timeout","exit_code":N|null,"ms":N}
// The pictures are 24-bit BMP files FOLDER\page-N.bmp.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../json_hex.h"
#include "drive_hook.h"

namespace {

const DWORD kPollMs = 20;

HANDLE g_log = INVALID_HANDLE_VALUE;
DWORD g_start = 0;
HMODULE g_hook_module = nullptr;
HOOKPROC g_hook_procedure = nullptr;

void Fail(const std::string& message) {
  std::string line = "setup_pages.exe: " + message + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
            &written, nullptr);
  ExitProcess(2);
}

void WriteRecord(const std::string& record) {
  std::string line = record + "\n";
  DWORD written = 0;
  WriteFile(g_log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  FlushFileBuffers(g_log);
}

long long ElapsedMs() { return GetTickCount() - g_start; }

std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring WindowText(HWND window) {
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
  int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return std::wstring(text.data(), length > 0 ? static_cast<size_t>(length) : 0);
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

std::string RectJson(const RECT& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "]";
}

void LoadHook() {
  const DriveHook hook = LoadDriveHook();
  g_hook_module = hook.module;
  g_hook_procedure = hook.procedure;
  if (!g_hook_procedure) Fail("cannot load " + hook.path);
}

// The size of the control's text drawn with DrawText's flags in its own
// font, within width, as [w,h]; null when the hook did not answer.
std::string TextSizeJson(HWND control, UINT flags, int width) {
  DWORD_PTR answer = 0;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, g_hook_procedure, g_hook_module,
                                 GetWindowThreadProcessId(control, nullptr));
  if (hook) {
    WPARAM request = (static_cast<WPARAM>(flags) << 16) | static_cast<WPARAM>(width & 0xFFFF);
    SendMessageTimeoutA(control, RegisterWindowMessageA("PondelDriveTextSize"), request, 0,
                        SMTO_ABORTIFHUNG, 2000, &answer);
    UnhookWindowsHookEx(hook);
  }
  if (!(answer & (1 << 30))) return "null";
  return "[" + std::to_string(answer & 0x7FFF) + "," + std::to_string((answer >> 15) & 0x7FFF) + "]";
}

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

// The setup window: a visible dialog of the program that holds the page
// placeholder (id 1018) NSIS puts its pages at.
BOOL CALLBACK MatchSetupWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window) && ClassName(window) == L"#32770" &&
      GetDlgItem(window, 1018)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The page the window shows: its visible child dialog.
HWND CurrentPage(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) && ClassName(child) == L"#32770") return child;
  }
  return nullptr;
}

// False while the page's progress bar (the page that installs) is short of
// its end: the work goes on.
bool WorkDone(HWND page) {
  std::vector<HWND> children;
  EnumChildWindows(page, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (ClassName(child) != L"msctls_progress32") continue;
    DWORD_PTR position = 0;
    DWORD_PTR limit = 0;
    SendMessageTimeoutA(child, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &position);
    SendMessageTimeoutA(child, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 2000, &limit);
    if (position < limit) return false;
  }
  return true;
}

std::string DescribeControls(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  std::string out;
  for (HWND child : children) {
    if (!IsWindowVisible(child) || ClassName(child) == L"#32770") continue;
    RECT place = {};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    RECT client = {};
    GetClientRect(child, &client);
    LONG style = GetWindowLongW(child, GWL_STYLE);
    UINT prefix = 0;
    if (ClassName(child) == L"Static" && (style & SS_NOPREFIX)) prefix = DT_NOPREFIX;
    // A check box or a radio button draws its text beside its box.
    int box = 0;
    LONG type = style & BS_TYPEMASK;
    if (ClassName(child) == L"Button" && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON &&
        type != BS_GROUPBOX) {
      box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    }
    out += std::string(out.empty() ? "" : ",") + "{\"class\":" + JsonHex(Utf8(ClassName(child))) +
           ",\"id\":" + std::to_string(GetDlgCtrlID(child)) +
           ",\"style\":" + std::to_string(static_cast<unsigned long>(style)) +
           ",\"text\":" + JsonHex(Utf8(WindowText(child))) + ",\"place\":" + RectJson(place) +
           ",\"box\":" + std::to_string(box) +
           ",\"line\":" + TextSizeJson(child, DT_SINGLELINE | DT_EXPANDTABS | prefix, 0) +
           ",\"wrapped\":" +
           TextSizeJson(child, DT_WORDBREAK | DT_EXPANDTABS | prefix,
                        client.right - client.left - box) +
           "}";
  }
  return out;
}

// A picture of the window as the screen shows it, as a 24-bit BMP file.
bool SaveShot(HWND window, const std::string& path) {
  RECT frame = {};
  GetWindowRect(window, &frame);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool saved = false;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    GdiFlush();
    SelectObject(memory, previous);
    DWORD row = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    DWORD image_size = row * static_cast<DWORD>(height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + image_size;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      saved = WriteFile(file, &header, sizeof header, &written, nullptr) &&
              WriteFile(file, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
              WriteFile(file, bits, image_size, &written, nullptr);
      CloseHandle(file);
    }
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

std::wstring WideEnvironmentValue(const std::string& name) {
  std::vector<wchar_t> value(32768);
  DWORD length = GetEnvironmentVariableW(Wide(name).c_str(), value.data(),
                                         static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) Fail("the environment variable " + name + " is not set");
  return std::wstring(value.data(), length);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string log_path;
  std::string shots;
  std::string command_variable;
  DWORD timeout_ms = 120000;
  for (int i = 1; i + 1 < count; i += 2) {
    std::string name = Utf8(arguments[i]);
    std::string value = Utf8(arguments[i + 1]);
    if (name == "--log") {
      log_path = value;
    } else if (name == "--shots") {
      shots = value;
    } else if (name == "--timeout") {
      timeout_ms = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10) * 1000);
    } else if (name == "--command-from-env") {
      command_variable = value;
    } else {
      Fail("unknown option " + name);
    }
  }
  if (log_path.empty() || shots.empty() || command_variable.empty()) {
    Fail("usage: setup_pages.exe --log FILE --shots FOLDER [--timeout SECONDS] "
         "--command-from-env NAME");
  }
  g_log = CreateFileA(log_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) Fail("cannot create the log " + log_path);
  LoadHook();

  std::wstring command_line = WideEnvironmentValue(command_variable);
  SetEnvironmentVariableW(Wide(command_variable).c_str(), nullptr);
  std::vector<wchar_t> command(command_line.begin(), command_line.end());
  command.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  g_start = GetTickCount();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    Fail("cannot start the program (error " + std::to_string(GetLastError()) + ")");
  }
  CloseHandle(process.hThread);
  WriteRecord("{\"event\":\"start\",\"pid\":" + std::to_string(process.dwProcessId) + "}");

  // The page last seen, whether it was recorded with its work done, and
  // whether its button 1 was pressed.
  HWND seen = nullptr;
  bool recorded_done = false;
  bool pressed = false;
  int index = 0;
  const char* how = "exit";
  while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT) {
    if (ElapsedMs() >= timeout_ms) {
      how = "timeout";
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
    Search search = {process.dwProcessId, nullptr};
    EnumWindows(MatchSetupWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) continue;
    HWND page = CurrentPage(search.found);
    HWND next = GetDlgItem(search.found, 1);
    if (!page || !next) continue;
    bool done = IsWindowEnabled(next) && WorkDone(page);
    bool first_look = page != seen;
    if (first_look) {
      seen = page;
      recorded_done = false;
      pressed = false;
    }
    // A page is recorded as it comes, and a page that works (installs)
    // again once its work is done, if it stays.
    if (first_look || (done && !recorded_done)) {
      // Every message sent before this one has been handled: the page is up.
      DWORD_PTR ignored = 0;
      SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
      RedrawWindow(search.found, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
      ++index;
      std::string shot = shots + "\\page-" + std::to_string(index) + ".bmp";
      if (!SaveShot(search.found, shot)) shot.clear();
      WriteRecord("{\"event\":\"page\",\"index\":" + std::to_string(index) + ",\"ms\":" +
                  std::to_string(ElapsedMs()) + ",\"done\":" + (done ? "true" : "false") +
                  ",\"shot\":" + JsonHex(shot) + ",\"controls\":[" +
                  DescribeControls(search.found) + "]}");
      recorded_done = done;
    }
    if (done && !pressed) {
      PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(next));
      pressed = true;
    }
  }
  std::string exit_code = "null";
  if (how[0] == 'e') {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    exit_code = std::to_string(code);
  }
  WriteRecord(std::string("{\"event\":\"end\",\"how\":\"") + how + "\",\"exit_code\":" + exit_code +
              ",\"ms\":" + std::to_string(ElapsedMs()) + "}");
  CloseHandle(process.hProcess);
  return how[0] == 'e' ? 0 : 1;
}
