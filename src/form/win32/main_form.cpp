// The main form as a plain Win32 window: Timer1 running from the start, the
// window made hidden with its parts on first need, the splash shown only when
// the settings ask for it, and closing only hiding it while the run is busy.
// Until the window exists nothing here calls the window system, which the
// program loads only then (user32 and gdi32 are delay-loaded).
#include "form/win32/main_form.h"

#include "dispatch/run_driver.h"
#include "form/win32/system_error.h"
#include "platform/platform.h"
#include "platform/win32/actions/dialog_owner.h"
#include "text/fixed_texts.h"

TForm1* Form1 = nullptr;

namespace {

// The end timer's identifier on the window, and its interval until the
// settings set one (the timer class's default).
const UINT_PTR kEndTimerId = 1;
const UINT kEndTimerFirstInterval = 1000;

bool StartedMaximised() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 &&
           startup.wShowWindow == SW_SHOWMAXIMIZED;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, int argc, char** argv) : instance_(instance) {
    Form1 = this;
    if (!timer1_.Start(kEndTimerFirstInterval)) {
        ShowSystemError(kApplicationTitle);
        return;
    }
    created_ = true;
    outcome_ = RunDriver(argc, argv);
}

TForm1::~TForm1() {
    DestroyWindowAndLook();
    Form1 = nullptr;
}

HWND TForm1::Window() {
    if (window_ == nullptr && !windowTried_) {
        windowTried_ = true;
        if (CreateWindowAndParts()) {
            timer1_.MoveToWindow(window_, kEndTimerId);
        } else {
            ShowSystemError(kApplicationTitle);
            DestroyWindowAndLook();
        }
    }
    return window_;
}

void TForm1::SetTimerInterval(UINT milliseconds) { timer1_.SetInterval(milliseconds); }

void TForm1::Show() {
    if (Window() != nullptr) {
        ShowWindow(window_, SW_SHOWNORMAL);
    }
}

void TForm1::BeforeMessageLoop() {
    if (window_ != nullptr && IsWindowVisible(window_) && StartedMaximised()) {
        ShowWindow(window_, SW_SHOWMAXIMIZED);
    }
}

void TForm1::Run() {
    if (!timer1_.MovedToWindow()) {
        // No window (nothing was shown, or the system refused one): only the
        // timer can end the run, and a stopped timer never will.
        while (!terminated_ && timer1_.WaitForTick()) {
            Timer1Timer();
        }
        return;
    }
    MSG message;
    while (!terminated_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TForm1::ProcessMessages() {
    if (!timer1_.MovedToWindow()) {
        if (timer1_.TakeTick()) {
            Timer1Timer();
        }
        return;
    }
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

void TForm1::Timer1Timer() {
    if (DispatchBusy == 0) {
        terminated_ = true;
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
            if (wParam == kEndTimerId) {
                timer1_.WindowTicked();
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

// The dialogs' owner is the form: its window is made when the first dialog
// asks for it.
namespace {

HWND FormWindow(DialogOwner*) { return Form1 != nullptr ? Form1->Window() : nullptr; }

DialogOwner formAsOwner = {&FormWindow};

}  // namespace

WindowHandle MainWindow() { return Form1 != nullptr ? &formAsOwner : nullptr; }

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
    if (Form1 != nullptr) {
        Form1->ProcessMessages();
    }
}
