// The main form as a plain Win32 window: created hidden, Timer1 running from
// the start, closing only hides it while the run is busy.
#include "main/win32/form1.h"

#include "dispatch/run_driver.h"
#include "main/win32/system_error.h"
#include "platform/platform.h"
#include "text/fixed_texts.h"

TForm1* Form1 = nullptr;

namespace {

const char kFormClass[] = "TForm1";
const char kFormCaption[] = "Pondel";
const UINT_PTR kTimer1 = 1;
const UINT kTimer1DefaultInterval = 1000;
const int kClientWidth = 279;
const int kClientHeight = 97;
const DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const DWORD kFormExStyle = WS_EX_TOPMOST;

int RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXA formClass = {};
    formClass.cbSize = sizeof(formClass);
    formClass.lpfnWndProc = procedure;
    formClass.hInstance = instance;
    formClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    formClass.lpszClassName = kFormClass;
    return RegisterClassExA(&formClass) != 0;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, int argc, char** argv) {
    Form1 = this;
    if (!RegisterFormClass(instance, WindowProc)) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExA(kFormExStyle, kFormClass, kFormCaption, kFormStyle, left, top, width,
                              height, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    if (SetTimer(window_, kTimer1, kTimer1DefaultInterval, nullptr) == 0) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    timerInterval_ = kTimer1DefaultInterval;
    timerRunning_ = 1;
    RunDriver(argc, argv);
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    Form1 = nullptr;
}

void TForm1::SetTimerInterval(UINT milliseconds) {
    if (milliseconds == timerInterval_) {
        return;
    }
    timerInterval_ = milliseconds;
    if (milliseconds == 0) {
        KillTimer(window_, kTimer1);
        timerRunning_ = 0;
        return;
    }
    // Setting the timer anew restarts its count from now.
    timerRunning_ = SetTimer(window_, kTimer1, milliseconds, nullptr) != 0;
}

void TForm1::Show() { ShowWindow(window_, SW_SHOWNORMAL); }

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
