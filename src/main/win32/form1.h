// The main form: the program's only window, hidden unless the settings ask
// for the splash, owner of every dialog, and home of the timer that ends the
// program once the run is over.
#ifndef PONDEL_MAIN_WIN32_FORM1_H
#define PONDEL_MAIN_WIN32_FORM1_H

#include <windows.h>

#include "main/win32/form_parts.h"

class TForm1 {
public:
    // Creates the window with its parts and starts Timer1 at 1000 ms, then
    // runs the whole dispatch (the run driver) before returning.
    TForm1(HINSTANCE instance, int argc, char** argv);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // true when the window and its timer exist (the user has been told otherwise).
    bool Created() const { return created_; }
    HWND Handle() const { return window_; }

    void SetTimerInterval(UINT milliseconds);
    void Show();
    // What the form does as the message loop starts: a splash of a program
    // started maximised is maximised.
    void BeforeMessageLoop();
    void Timer1Timer();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateWindowAndParts(HINSTANCE instance);

    HWND window_ = nullptr;
    HWND image1_ = nullptr;
    HWND panel1_ = nullptr;
    HWND label1_ = nullptr;
    FormLook look_ = {nullptr, nullptr};
    UINT timerInterval_ = 0;
    bool created_ = false;
};

extern TForm1* Form1;

#endif
