// drive.exe: the dialog driver of the Wine tests. It starts one program under
// test with an exact command line, watches for that program's message dialogs,
// records what each one shows and presses the button that the test asked for,
// and records how and when the program ended.
//
//   drive.exe [--answer ok|cancel|yes|no|retry]... [--log FILE] [--timeout SECONDS]
//             [--descendants SECONDS] [--show N] [--inspect]
//             [--close-after SECONDS] [--hold SECONDS] [--set-env NAME=VALUE]...
//             -- COMMANDLINE
//   drive.exe [options] [--wide] --command-from-env NAME
//
// Everything after the first " -- " of the driver's own command line is, byte
// for byte, the command line of the program under test. A caller that cannot
// hand over a raw command line (Wine quotes each Unix argument again) puts it
// in the environment variable NAME instead; the variable is removed before the
// start; with --wide it is kept in UTF-16 and the program is started with
// CreateProcessW, so that characters outside the ANSI code page reach it (its
// records then give it in UTF-8). --show N starts the program with
// STARTF_USESHOWWINDOW and show state N. --set-env puts a variable into the
// environment the program inherits; its name may begin with '=' ("=C:=C:\dir",
// the current directory kept for drive C), which no Unix environment holds.
//
// The log (standard output without --log) is one JSON object per line, written
// as soon as it is known; every text is the hex of its ANSI bytes:
//   {"event":"start","pid":N,"command_line":HEX,"show":N|null}
//   {"event":"start_failed","error":N,"command_line":HEX}
//   {"event":"dialog","ms":N,"caption":HEX,"text":HEX,"text_utf8":HEX,"icon":KIND,
//    "buttons":[{"id":N,"text":HEX},...],"owner_class":HEX|null,
//    "owner_same_process":BOOL,"answer":NAME|null,"pressed":BOOL}
//   {"event":"end","how":"exit"|"timeout"|"no_button","exit_code":N|null,"ms":N}
//   {"event":"descendants","ms":N,"terminated":N}
//   {"event":"new_process","pid":N}          (each process of the job, in order)
//   {"event":"window","ms":N,...}            (--inspect: see form_readback.h)
//   {"event":"close","ms":N}                 (--close-after: WM_CLOSE posted)
// --inspect records the program's main form once it is visible (and again
// right before --close-after closes it); --close-after
// posts WM_CLOSE to it that many seconds after it became visible; --hold
// leaves each dialog open that many seconds before its button is pressed.
// KIND is exclamation, hand, question, information, other, none or unknown
// (the program did not answer the question; see drive_icon_hook.cpp). A dialog
// that comes when no answer is left is recorded with answer null and left
// open; an answer whose button the dialog lacks ends the program at once
// ("no_button"). After the program has ended, the driver waits for the
// programs it started (they share a job object) for --descendants seconds (by
// default the rest of --timeout), so that their records are complete, and
// terminates those still running ("terminated"). At --timeout everything is
// terminated. The driver exits 0 when the program ended by itself, 1 on a
// timeout or a missing button, 2 on a usage error or a failed start.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "form_readback.h"
#include "../json_hex.h"
#include "drive_hook.h"

namespace {

struct Answer {
  const char* name;
  int id;
};
const Answer kAnswers[] = {{"ok", IDOK},   {"cancel", IDCANCEL}, {"yes", IDYES},
                           {"no", IDNO}, {"retry", IDRETRY}};

struct Options {
  std::vector<const Answer*> answers;
  std::string log_path;
  DWORD timeout_ms = 30000;
  bool descendants_given = false;
  DWORD descendants_ms = 0;
  int show = -1;
  DWORD hold_ms = 0;
  bool inspect = false;
  bool close_given = false;
  DWORD close_after_ms = 0;
  std::string command_line;
  bool wide = false;
  std::wstring wide_command_line;  // with --wide
};

// Polling interval while the program runs: a dialog is seen within this time.
const DWORD kPollMs = 10;

void Fail(const std::string& message) {
  std::string line = "drive.exe: " + message + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
            &written, nullptr);
  ExitProcess(2);
}

// The driver's own options: words separated by blanks, double quotes group.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
      if (text[i] == '"') {
        quoted = !quoted;
      } else {
        word += text[i];
      }
    }
    words.push_back(word);
  }
  return words;
}

DWORD ParseSeconds(const std::string& text) {
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !(seconds >= 0) || seconds > 86400) Fail("bad number of seconds: " + text);
  return static_cast<DWORD>(seconds * 1000);
}

// Read in the wide form and converted here: Wine's GetEnvironmentVariableA
// returns only as many bytes as the value has characters, so a value with
// double-byte characters would come back cut.
std::string EnvironmentValue(const std::string& name) {
  std::wstring wide_name(name.begin(), name.end());
  std::vector<wchar_t> value(32768);
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) Fail("the environment variable " + name + " is not set");
  int size = WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(length), &out[0], size, nullptr, nullptr);
  return out;
}

std::wstring WideEnvironmentValue(const std::string& name) {
  std::wstring wide_name(name.begin(), name.end());
  std::vector<wchar_t> value(32768);
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) Fail("the environment variable " + name + " is not set");
  return std::wstring(value.data(), length);
}

std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr,
                      nullptr);
  return out;
}

Options ParseOptions(const std::string& own) {
  Options options;
  size_t separator = own.find(" -- ");
  std::string head = own.substr(0, separator);
  if (separator != std::string::npos) options.command_line = own.substr(separator + 4);

  std::vector<std::string> words = SplitWords(head);
  std::string environment_name;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--inspect") {
      options.inspect = true;
      continue;
    }
    if (word == "--wide") {
      options.wide = true;
      continue;
    }
    if (i + 1 == words.size()) Fail("option without value: " + word);
    const std::string& value = words[++i];
    if (word == "--answer") {
      const Answer* chosen = nullptr;
      for (const Answer& answer : kAnswers) {
        if (value == answer.name) chosen = &answer;
      }
      if (!chosen) Fail("unknown answer: " + value);
      options.answers.push_back(chosen);
    } else if (word == "--log") {
      options.log_path = value;
    } else if (word == "--timeout") {
      options.timeout_ms = ParseSeconds(value);
    } else if (word == "--descendants") {
      options.descendants_given = true;
      options.descendants_ms = ParseSeconds(value);
    } else if (word == "--show") {
      char* end = nullptr;
      long show = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || show < 0 || show > 0xFFFF) Fail("bad show state: " + value);
      options.show = static_cast<int>(show);
    } else if (word == "--hold") {
      options.hold_ms = ParseSeconds(value);
    } else if (word == "--close-after") {
      options.close_given = true;
      options.close_after_ms = ParseSeconds(value);
    } else if (word == "--set-env") {
      size_t equals = value.find('=', 1);
      if (equals == std::string::npos) Fail("--set-env without NAME=VALUE: " + value);
      SetEnvironmentVariableA(value.substr(0, equals).c_str(), value.c_str() + equals + 1);
    } else if (word == "--command-from-env") {
      environment_name = value;
    } else {
      Fail("unknown option: " + word);
    }
  }
  if (environment_name.empty() == (separator == std::string::npos)) {
    Fail("give the command line either after \" -- \" or with --command-from-env");
  }
  if (!environment_name.empty()) {
    options.command_line = EnvironmentValue(environment_name);
    if (options.wide) {
      options.wide_command_line = WideEnvironmentValue(environment_name);
      options.command_line = Utf8(options.wide_command_line);
    }
    SetEnvironmentVariableA(environment_name.c_str(), nullptr);
  }
  return options;
}

// ---- The log -----------------------------------------------------------------

HANDLE g_log = INVALID_HANDLE_VALUE;

// Unbuffered: each record is in the file as soon as it is written.
void WriteRecord(const std::string& record) {
  std::string line = record + "\n";
  DWORD written = 0;
  WriteFile(g_log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

LARGE_INTEGER g_frequency;
LARGE_INTEGER g_start;

long long ElapsedMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (now.QuadPart - g_start.QuadPart) * 1000 / g_frequency.QuadPart;
}

// ---- Dialogs -------------------------------------------------------------------

std::string ClassName(HWND window) {
  char name[256];
  int length = GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

// The text of a window in UTF-8, as it holds it in UTF-16.
std::string WindowTextUtf8(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    return std::string();
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return std::string();
  }
  text.resize(copied < length + 1 ? copied : length);
  return Utf8(text);
}

// WM_GETTEXT is copied across processes; a hung program gives "".
std::string WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    return std::string();
  }
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return std::string();
  }
  text.resize(copied < length + 1 ? copied : length);
  return text;
}

struct DialogSearch {
  DWORD pid;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window) && ClassName(window) == "#32770") {
    search->dialogs.push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
  return TRUE;
}

// Icon handles are private to a process, so the icon is compared with the
// standard ones inside the program, by drive_icon_hook.dll (see there).
HMODULE g_hook_module = nullptr;
HOOKPROC g_hook_procedure = nullptr;
UINT g_icon_message = 0;

void LoadIconHook() {
  const DriveHook hook = LoadDriveHook();
  g_hook_module = hook.module;
  g_hook_procedure = hook.procedure;
  if (!g_hook_procedure) Fail("cannot load " + hook.path);
  g_icon_message = RegisterWindowMessageA("PondelDriveIconKind");
}

}  // namespace

LRESULT AskInsideProgram(HWND window, const char* question, WPARAM wparam) {
  DWORD_PTR answer = 0;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, g_hook_procedure, g_hook_module,
                                 GetWindowThreadProcessId(window, nullptr));
  if (hook) {
    SendMessageTimeoutA(window, RegisterWindowMessageA(question), wparam, 0, SMTO_ABORTIFHUNG, 2000,
                        &answer);
    UnhookWindowsHookEx(hook);
  }
  return static_cast<LRESULT>(answer);
}

namespace {

const char* IconKind(HWND icon_control) {
  DWORD_PTR icon = 0;
  SendMessageTimeoutA(icon_control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon);
  if (!icon) return "none";
  DWORD_PTR kind = 0;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, g_hook_procedure, g_hook_module,
                                 GetWindowThreadProcessId(icon_control, nullptr));
  if (hook) {
    SendMessageTimeoutA(icon_control, g_icon_message, 0, 0, SMTO_ABORTIFHUNG, 2000, &kind);
    UnhookWindowsHookEx(hook);
  }
  static const char* const kinds[] = {"unknown", "exclamation", "hand", "question", "information", "other"};
  return kind < 6 ? kinds[kind] : "unknown";
}

// Records one dialog and presses its answer. Returns false when the answer
// has no button in this dialog.
bool HandleDialog(HWND dialog, DWORD pid, const Options& options, size_t& next_answer) {
  std::vector<HWND> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));

  std::string text;
  std::string text_utf8;
  bool text_found = false;
  const char* icon = "none";
  std::string buttons;
  std::vector<int> button_ids;
  for (HWND child : children) {
    if (!IsWindowVisible(child)) continue;
    std::string name = ClassName(child);
    if (lstrcmpiA(name.c_str(), "Button") == 0) {
      int id = GetDlgCtrlID(child);
      if (!buttons.empty()) buttons += ',';
      buttons += "{\"id\":" + std::to_string(id) + ",\"text\":" + JsonHex(WindowText(child)) + "}";
      button_ids.push_back(id);
    } else if (lstrcmpiA(name.c_str(), "Static") == 0) {
      if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        icon = IconKind(child);
      } else if (!text_found) {
        text = WindowText(child);
        text_utf8 = WindowTextUtf8(child);
        text_found = true;
      }
    }
  }

  HWND owner = GetWindow(dialog, GW_OWNER);
  DWORD owner_pid = 0;
  if (owner) GetWindowThreadProcessId(owner, &owner_pid);

  const Answer* answer = next_answer < options.answers.size() ? options.answers[next_answer] : nullptr;
  bool pressable = false;
  if (answer) {
    ++next_answer;
    for (int id : button_ids) pressable = pressable || id == answer->id;
  }

  std::string record = "{\"event\":\"dialog\",\"ms\":" + std::to_string(ElapsedMs());
  record += ",\"caption\":" + JsonHex(WindowText(dialog));
  record += ",\"text\":" + JsonHex(text);
  record += ",\"text_utf8\":" + JsonHex(text_utf8);
  record += std::string(",\"icon\":\"") + icon + "\"";
  record += ",\"buttons\":[" + buttons + "]";
  record += ",\"owner_class\":" + (owner ? JsonHex(ClassName(owner)) : std::string("null"));
  record += std::string(",\"owner_same_process\":") + (owner && owner_pid == pid ? "true" : "false");
  record += ",\"answer\":" + (answer ? "\"" + std::string(answer->name) + "\"" : std::string("null"));
  record += std::string(",\"pressed\":") + (pressable ? "true" : "false") + "}";
  WriteRecord(record);

  if (pressable) {
    // --hold keeps the dialog open as a slow user would.
    Sleep(options.hold_ms);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer->id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer->id)));
  }
  return !answer || pressable;
}

// Handles the dialogs that appeared since the last look. A dialog stays in
// `handled` until its window is gone, so each one is seen once.
bool ScanDialogs(DWORD pid, const Options& options, std::vector<HWND>& handled, size_t& next_answer) {
  std::vector<HWND> still_there;
  for (HWND window : handled) {
    if (IsWindow(window)) still_there.push_back(window);
  }
  handled.swap(still_there);

  DialogSearch search = {pid, {}};
  EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
  for (HWND dialog : search.dialogs) {
    bool known = false;
    for (HWND window : handled) known = known || window == dialog;
    if (known) continue;
    handled.push_back(dialog);
    if (!HandleDialog(dialog, pid, options, next_answer)) return false;
  }
  return true;
}

// Writes a record for each process that joined the job since the last call.
void ReportNewProcesses(HANDLE port) {
  DWORD message = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED detail = nullptr;
  while (GetQueuedCompletionStatus(port, &message, &key, &detail, 0)) {
    if (message == JOB_OBJECT_MSG_NEW_PROCESS) {
      WriteRecord("{\"event\":\"new_process\",\"pid\":" +
                  std::to_string(reinterpret_cast<ULONG_PTR>(detail)) + "}");
    }
  }
}

DWORD ActiveProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                 sizeof accounting, nullptr)) {
    return 0;
  }
  return accounting.ActiveProcesses;
}

}  // namespace

int main() {
  Options options = ParseOptions(GetCommandLineA());
  LoadIconHook();
  if (options.log_path.empty()) {
    g_log = GetStdHandle(STD_OUTPUT_HANDLE);
  } else {
    g_log = CreateFileA(options.log_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g_log == INVALID_HANDLE_VALUE) Fail("cannot create the log " + options.log_path);
  }

  // Everything the program starts joins its job: the driver can wait for it,
  // and nothing outlives the driver, even when the driver itself is killed.
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    Fail("cannot create a job object");
  }
  // The job reports every new process in the order of creation: the started
  // programs' own records may be written in any order, this order is exact.
  HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT job_port = {job, port};
  if (!port || !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &job_port,
                                        sizeof job_port)) {
    Fail("cannot watch the job's processes");
  }

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (options.show >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.show);
  }
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> command(options.command_line.begin(), options.command_line.end());
  command.push_back('\0');
  QueryPerformanceFrequency(&g_frequency);
  QueryPerformanceCounter(&g_start);
  std::vector<wchar_t> wide_command(options.wide_command_line.begin(),
                                    options.wide_command_line.end());
  wide_command.push_back(L'\0');
  STARTUPINFOW wide_startup = {};
  wide_startup.cb = sizeof wide_startup;
  wide_startup.dwFlags = startup.dwFlags;
  wide_startup.wShowWindow = startup.wShowWindow;
  BOOL started = options.wide
                     ? CreateProcessW(nullptr, wide_command.data(), nullptr, nullptr, FALSE,
                                      CREATE_SUSPENDED, nullptr, nullptr, &wide_startup, &process)
                     : CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
  if (!started) {
    WriteRecord("{\"event\":\"start_failed\",\"error\":" + std::to_string(GetLastError()) +
                ",\"command_line\":" + JsonHex(options.command_line) + "}");
    return 2;
  }
  if (!AssignProcessToJobObject(job, process.hProcess)) {
    TerminateProcess(process.hProcess, 1);
    Fail("cannot put the program into the job object");
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  WriteRecord("{\"event\":\"start\",\"pid\":" + std::to_string(process.dwProcessId) +
              ",\"command_line\":" + JsonHex(options.command_line) + ",\"show\":" +
              (options.show >= 0 ? std::to_string(options.show) : std::string("null")) + "}");

  std::vector<HWND> handled;
  size_t next_answer = 0;
  const char* how = "exit";
  long long form_seen_ms = -1;
  bool close_posted = false;
  while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT) {
    ReportNewProcesses(port);
    if ((options.inspect || options.close_given) && !close_posted) {
      HWND form = FindVisibleForm(process.dwProcessId);
      if (form && form_seen_ms < 0) {
        form_seen_ms = ElapsedMs();
        if (options.inspect) {
          WriteRecord("{\"event\":\"window\",\"ms\":" + std::to_string(form_seen_ms) + "," +
                      DescribeForm(form) + "}");
        }
      }
      if (form && options.close_given && ElapsedMs() - form_seen_ms >= options.close_after_ms) {
        if (options.inspect) {
          WriteRecord("{\"event\":\"window\",\"ms\":" + std::to_string(ElapsedMs()) + "," +
                      DescribeForm(form) + "}");
        }
        PostMessageA(form, WM_CLOSE, 0, 0);
        close_posted = true;
        WriteRecord("{\"event\":\"close\",\"ms\":" + std::to_string(ElapsedMs()) + "}");
      }
    }
    if (!ScanDialogs(process.dwProcessId, options, handled, next_answer)) {
      how = "no_button";
      break;
    }
    if (ElapsedMs() >= options.timeout_ms) {
      how = "timeout";
      break;
    }
  }
  bool ended_by_itself = std::strcmp(how, "exit") == 0;
  std::string exit_code = "null";
  if (ended_by_itself) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    exit_code = std::to_string(code);
  } else {
    TerminateJobObject(job, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  long long end_ms = ElapsedMs();
  WriteRecord(std::string("{\"event\":\"end\",\"how\":\"") + how + "\",\"exit_code\":" + exit_code +
              ",\"ms\":" + std::to_string(end_ms) + "}");

  if (ended_by_itself) {
    long long limit = options.descendants_given ? end_ms + options.descendants_ms : options.timeout_ms;
    while (ActiveProcesses(job) > 0 && ElapsedMs() < limit) {
      ReportNewProcesses(port);
      Sleep(kPollMs);
    }
    ReportNewProcesses(port);
    DWORD left = ActiveProcesses(job);
    if (left > 0) TerminateJobObject(job, 1);
    WriteRecord("{\"event\":\"descendants\",\"ms\":" + std::to_string(ElapsedMs()) +
                ",\"terminated\":" + std::to_string(left) + "}");
  }
  CloseHandle(process.hProcess);
  CloseHandle(job);
  return ended_by_itself ? 0 : 1;
}
