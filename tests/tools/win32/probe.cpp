// probe.exe: the program that the test settings have Pondel start. It appends
// one JSON line to the file named by PONDEL_PROBE_LOG (a Windows path) telling
// how it was started, as a started program sees it: its own file (the module
// file name, so a test can tell which of two copies ran), its raw command line, the
// argument vector that the Windows convention reads from it (CommandLineToArgvW,
// brought back to the ANSI code page, and in UTF-8 as the system holds it), its
// current directory (in both forms too), its start-up show state and its
// process id, then exits 0 at once. Texts are written as hex of
// their ANSI bytes so that Shift_JIS arrives unchanged. The line goes out in
// one write while the probe holds a lock on the whole log: under Wine an
// append-mode write is not atomic across processes (each finds the end, then
// writes there), so probes started at the same time would overwrite and mix
// each other's lines without it.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "../json_hex.h"

namespace {

std::string Narrow(UINT codePage, const wchar_t* text) {
  int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size - 1));
  return out;
}

std::string ToAnsi(const wchar_t* text) { return Narrow(CP_ACP, text); }

std::string CurrentDirectory() {
  DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return std::string();
  std::string out(size, '\0');
  DWORD length = GetCurrentDirectoryA(size, &out[0]);
  out.resize(length < size ? length : 0);
  return out;
}

std::string Record() {
  std::string line = "{\"platform\":\"win32\",\"pid\":";
  line += std::to_string(GetCurrentProcessId());
  char module[MAX_PATH * 4] = "";
  GetModuleFileNameA(nullptr, module, sizeof module);
  line += ",\"module\":";
  line += JsonHex(module);
  line += ",\"command_line\":";
  line += JsonHex(GetCommandLineA());

  line += ",\"argv\":[";
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; arguments && i < count; ++i) {
    if (i) line += ',';
    line += JsonHex(ToAnsi(arguments[i]));
  }
  line += "],\"argv_utf8\":[";
  for (int i = 0; arguments && i < count; ++i) {
    if (i) line += ',';
    line += JsonHex(Narrow(CP_UTF8, arguments[i]));
  }
  LocalFree(arguments);
  line += ']';
  wchar_t directory[32768] = L"";
  GetCurrentDirectoryW(32768, directory);
  line += ",\"cwd_utf8\":";
  line += JsonHex(Narrow(CP_UTF8, directory));

  line += ",\"cwd\":";
  line += JsonHex(CurrentDirectory());

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  line += ",\"uses_show_window\":";
  line += (startup.dwFlags & STARTF_USESHOWWINDOW) ? "true" : "false";
  line += ",\"show_window\":";
  line += std::to_string(startup.wShowWindow);
  line += "}\n";
  return line;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The wide forms: Wine's GetEnvironmentVariableA cuts values that hold
  // double-byte characters.
  wchar_t path[32768];
  DWORD length = GetEnvironmentVariableW(L"PONDEL_PROBE_LOG", path, 32768);
  if (length == 0 || length >= 32768) return 1;
  // Append access: every write goes to the end of the file; read access
  // because a handle without read or write data access cannot be locked.
  HANDLE log = CreateFileW(path, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 1;
  std::string line = Record();
  // The whole file, however long it grows: a lock past every offset.
  OVERLAPPED whole = {};
  BOOL ok = LockFileEx(log, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
  DWORD written = 0;
  ok = ok && WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  UnlockFileEx(log, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(log);
  return ok && written == line.size() ? 0 : 1;
}
