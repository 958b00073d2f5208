// The main form as a plain Win32 window: created hidden with its parts, Timer1
// running from the start, the splash shown only when the settings ask for it,
// and closing only hiding it while the run is busy.
#include "main/win32/form1.h"

#include "dispatch/run_driver.h"
#include "main/win32/resources/resource_ids.h"
#include "main/win32/system_error.h"
#include "platform/platform.h"
#include "text/fixed_texts.h"

TForm1* Form1 = nullptr;

namespace {

const char kFormClass[] = "TForm1";
const char kFormCaption[] = "Pondel";
const UINT_PTR kTimer1 = 1;
const UINT kTimer1DefaultInterval = 1000;
const DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
const DWORD kFormExStyle = WS_EX_TOPMOST;
const wchar_t kFontFace[] = L"ＭＳ Ｐゴシック";
const int kFontHeight = -12;

// The layout at 96 dots per inch: client area, then each part.
const SIZE kClientSize = {279, 97};
const RECT kImage1Place = {16, 24, 16 + 32, 24 + 32};
const RECT kPanel1Place = {64, 24, 64 + 193, 24 + 33};
const RECT kLabel1Place = {72, 64, 72 + 176, 64 + 12};
enum PartId { kImage1Id = 1, kPanel1Id = 2, kLabel1Id = 3 };

// The program declares itself DPI aware, so it scales its own layout.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

RECT Scaled(RECT place, int dpi) {
    return {MulDiv(place.left, dpi, 96), MulDiv(place.top, dpi, 96), MulDiv(place.right, dpi, 96),
            MulDiv(place.bottom, dpi, 96)};
}

bool StartedMaximised() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 &&
           startup.wShowWindow == SW_SHOWMAXIMIZED;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, int argc, char** argv) {
    Form1 = this;
    if (!CreateWindowAndParts(instance)) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    if (SetTimer(window_, kTimer1, kTimer1DefaultInterval, nullptr) == 0) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    timerInterval_ = kTimer1DefaultInterval;
    created_ = true;
    RunDriver(argc, argv);
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (look_.font != nullptr) {
        DeleteObject(look_.font);
    }
    Form1 = nullptr;
}

bool TForm1::CreateWindowAndParts(HINSTANCE instance) {
    int dpi = ScreenDpi();
    look_.icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PONDEL), IMAGE_ICON,
                                               MulDiv(32, dpi, 96), MulDiv(32, dpi, 96), 0));
    look_.font = CreateFontW(MulDiv(kFontHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    WNDCLASSEXA formClass = {};
    formClass.cbSize = sizeof(formClass);
    formClass.lpfnWndProc = WindowProc;
    formClass.hInstance = instance;
    formClass.hIcon = look_.icon;
    formClass.hIconSm = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_PONDEL), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    formClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    formClass.lpszClassName = kFormClass;
    if (RegisterClassExA(&formClass) == 0 || !RegisterFormParts(instance)) {
        return false;
    }

    RECT frame = {0, 0, MulDiv(kClientSize.cx, dpi, 96), MulDiv(kClientSize.cy, dpi, 96)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // Centred on the desktop.
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    if (CreateWindowExA(kFormExStyle, kFormClass, kFormCaption, kFormStyle, left, top, width,
                        height, nullptr, nullptr, instance, this) == nullptr) {
        return false;
    }
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(formClass.hIcon));
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(formClass.hIconSm));
    image1_ = CreateFormPart(window_, "TImage", kImage1Id, Scaled(kImage1Place, dpi), "", &look_);
    panel1_ = CreateFormPart(window_, "TPanel", kPanel1Id, Scaled(kPanel1Place, dpi),
                             kApplicationTitle, &look_);
    label1_ = CreateFormPart(window_, "TLabel", kLabel1Id, Scaled(kLabel1Place, dpi),
                             kCopyrightLine, &look_);
    return image1_ != nullptr && panel1_ != nullptr && label1_ != nullptr;
}

void TForm1::SetTimerInterval(UINT milliseconds) {
    if (milliseconds == timerInterval_) {
        return;
    }
    timerInterval_ = milliseconds;
    if (milliseconds == 0) {
        KillTimer(window_, kTimer1);
        return;
    }
    // Setting the timer anew restarts its count from now. The system holds
    // at most USER_TIMER_MAXIMUM (about 24.8 days) and takes that for more.
    SetTimer(window_, kTimer1, milliseconds, nullptr);
}

void TForm1::Show() { ShowWindow(window_, SW_SHOWNORMAL); }

void TForm1::BeforeMessageLoop() {
    if (IsWindowVisible(window_) && StartedMaximised()) {
        ShowWindow(window_, SW_SHOWMAXIMIZED);
    }
}

void TForm1::Timer1Timer() {
    if (DispatchBusy == 0) {
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* creating = static_cast<TForm1*>(create->lpCreateParams);
        creating->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return form->Handle(message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kTimer1) {
                Timer1Timer();
                return 0;
            }
            break;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(look_.font);
        case WM_CLOSE:
            // While the run is at work the window only hides; afterwards
            // closing it ends the program.
            if (DispatchBusy != 0) {
                ShowWindow(window_, SW_HIDE);
            } else {
                DestroyWindow(window_);
            }
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

WindowHandle MainWindow() { return Form1 != nullptr ? Form1->Handle() : nullptr; }

void SetEndTimerInterval(uint32_t milliseconds) {
    if (Form1 != nullptr) {
        Form1->SetTimerInterval(milliseconds);
    }
}

void ShowMainForm() {
    if (Form1 != nullptr) {
        Form1->Show();
    }
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave the quit request for the message loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
