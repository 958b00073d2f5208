// Reading the main form back from outside the program, with the window
// manager's view of it: the tests compare it with the form's layout.
#include "form_readback.h"

#include <vector>

#include "../json_hex.h"

namespace {

// Finds a process's visible form among the top-level windows and turns it into JSON fields.
// EnumWindows drives a callback that shares its target and result through a struct on the caller's
// stack. The description mixes two sources: window manager calls for class, text, styles and
// rectangles, and AskInsideProgram for the font, icon and text extent. It then repeats the
// per-window helpers for each descendant window.
struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchForm(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (pid == search->pid && lstrcmpA(name, "TForm1") == 0 && IsWindowVisible(window)) {
    search->found = window;
    // FALSE ends the enumeration at the first match, so the answer is read from found, which stays
    // null when nothing matched.
    return FALSE;
  }
  return TRUE;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Writes left, top, width and height, not the four edges: 10,20,110,50 becomes [10,20,100,30].
std::string RectJson(const RECT& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "]";
}

// Bit 30 marks a reply as given, so a reply carrying no other bits differs from a plain 0.
const LRESULT kAnswered = 1 << 30;

// The font of a window, asked inside the program: font handles are private.
std::string FontJson(HWND window) {
  LRESULT font = AskInsideProgram(window, "PondelDriveFont", 0);
  if (font == 0 || font == kAnswered) return "null";
  std::wstring face;
  for (WPARAM i = 0; i < LF_FACESIZE; ++i) {
    LRESULT unit = AskInsideProgram(window, "PondelDriveFontFace", i) & 0xFFFF;
    if (unit == 0) break;
    face += static_cast<wchar_t>(unit);
  }
  // A UTF-16 unit needs at most three UTF-8 bytes, so a full face and its terminator fit.
  char utf8[LF_FACESIZE * 3 + 1] = "";
  WideCharToMultiByte(CP_UTF8, 0, face.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
  // The low word is a signed height and the next byte the charset: 0x4080FFF4 gives -12 and 128.
  return "{\"face\":" + JsonHex(utf8) + ",\"height\":" +
         std::to_string(static_cast<short>(font & 0xFFFF)) + ",\"charset\":" +
         std::to_string((font >> 16) & 0xFF) + "}";
}

// The size of a window's text in its own font, measured inside the program.
std::string TextExtentJson(HWND window) {
  LRESULT extent = AskInsideProgram(window, "PondelDriveTextExtent", 0);
  if (extent == 0) return "null";
  // Width sits in bits 0 to 14 and height in bits 15 to 29; the masks keep bit 30 out. 0x40068028
  // gives [40,13].
  return "[" + std::to_string(extent & 0x7FFF) + "," + std::to_string((extent >> 15) & 0x7FFF) +
         "]";
}

BOOL CALLBACK CollectChild(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

}  // namespace

HWND FindVisibleForm(DWORD pid) {
  Search search = {pid, nullptr};
  EnumWindows(MatchForm, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string DescribeForm(HWND form) {
  RECT frame = {};
  GetWindowRect(form, &frame);
  RECT client = {};
  GetClientRect(form, &client);
  LONG style = GetWindowLongA(form, GWL_STYLE);
  LONG ex_style = GetWindowLongA(form, GWL_EXSTYLE);
  // The unsigned casts keep a style with its top bit set, such as WS_POPUP, from printing as
  // negative.
  std::string out = "\"class\":" + JsonHex(ClassOf(form)) + ",\"caption\":" + JsonHex(TextOf(form)) +
                    ",\"style\":" + std::to_string(static_cast<unsigned long>(style)) +
                    ",\"ex_style\":" + std::to_string(static_cast<unsigned long>(ex_style)) +
                    ",\"frame\":" + RectJson(frame) + ",\"client\":" + RectJson(client) +
                    ",\"screen\":[" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "," +
                    std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "]" +
                    ",\"zoomed\":" + (IsZoomed(form) ? "true" : "false") +
                    ",\"iconic\":" + (IsIconic(form) ? "true" : "false") +
                    ",\"has_icon\":" +
                    (AskInsideProgram(form, "PondelDriveFormIcon", 0) == (kAnswered | 1) ? "true" : "false") +
                    ",\"font\":" + FontJson(form) +
                    ",\"children\":[";
  std::vector<HWND> children;
  // Nested windows are listed too, not just direct children.
  EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (size_t i = 0; i < children.size(); ++i) {
    RECT place = {};
    GetWindowRect(children[i], &place);
    // Treats the rectangle as two points and moves them from screen to the form's client
    // coordinates, so place doesn't depend on where the form stands.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    out += std::string(i ? "," : "") + "{\"class\":" + JsonHex(ClassOf(children[i])) +
           ",\"id\":" + std::to_string(GetDlgCtrlID(children[i])) + ",\"place\":" + RectJson(place) +
           ",\"text\":" + JsonHex(TextOf(children[i])) + ",\"font\":" + FontJson(children[i]) +
           ",\"text_extent\":" + TextExtentJson(children[i]) + "}";
  }
  return out + "]";
}
