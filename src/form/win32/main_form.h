// The main form: the program's only window, hidden unless the settings ask
// for the splash, owner of every dialog, and home of the timer that ends the
// program once the run is over. The window is made only when something needs
// it (a dialog's owner, the splash), so that a run that shows nothing starts
// its programs without loading the window system at all.
#ifndef PONDEL_FORM_WIN32_MAIN_FORM_H
#define PONDEL_FORM_WIN32_MAIN_FORM_H

#include <windows.h>

#include "dispatch/run_driver.h"
#include "form/win32/form_parts.h"
#include "form/win32/form_timer.h"

class TForm1 {
public:
    // Starts Timer1 at 1000 ms, then runs the whole dispatch (the run driver)
    // before returning.
    TForm1(HINSTANCE instance, int argc, char** argv);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // true when the timer exists (the user has been told otherwise).
    bool Created() const { return created_; }
    // How the run driver's run ended (incomplete when it never ran).
    RunOutcome Outcome() const { return outcome_; }

    // The form's window, made hidden with its parts on the first call. null
    // when the system refuses it; the user is told once, and the run goes on
    // without a window.
    HWND Window();

    void SetTimerInterval(UINT milliseconds);
    void Show();
    // What the form does as the message loop starts: a splash of a program
    // started maximised is maximised.
    void BeforeMessageLoop();
    // The message loop, until the timer finds the run over or the window is
    // closed after it.
    void Run();
    // Handles every pending message (and a pending tick) at once.
    void ProcessMessages();
    void Timer1Timer();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateWindowAndParts();
    void DestroyWindowAndLook();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND image1_ = nullptr;
    HWND panel1_ = nullptr;
    HWND label1_ = nullptr;
    FormLook look_ = {nullptr, nullptr};
    FormTimer timer1_;
    bool windowTried_ = false;
    bool terminated_ = false;
    bool created_ = false;
    RunOutcome outcome_ = kRunIncomplete;
};

extern TForm1* Form1;

#endif
