// Timer1, the timer that ends the program: it ticks every interval, counted
// from its last start. Until the form has a window it is a waitable timer of
// the kernel, so that a run that shows nothing never needs the window system;
// once the window exists the timer moves onto it, in the phase it had, and its
// ticks come as WM_TIMER through the message loop and every modal dialog.
#ifndef PONDEL_FORM_WIN32_FORM_TIMER_H
#define PONDEL_FORM_WIN32_FORM_TIMER_H

#include <windows.h>

class FormTimer {
public:
    FormTimer() = default;
    ~FormTimer();
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;

    // Starts the kernel timer with interval. false when the system refuses
    // it (GetLastError tells why).
    bool Start(UINT interval);

    // Restarts the count from now with interval; 0 stops the timer. The
    // interval it already has leaves the running count alone.
    void SetInterval(UINT interval);

    // Before the move: true when a tick came since the last look, which it
    // takes. The kernel timer keeps one tick, as a window keeps one WM_TIMER.
    bool TakeTick();

    // Before the move: waits for the next tick. false when the timer is
    // stopped, so that no tick will ever come.
    bool WaitForTick();

    // Moves the timer onto window as its timer id: the first WM_TIMER comes
    // when the kernel timer's next tick would have (at once when one is
    // waiting), the later ones every interval.
    void MoveToWindow(HWND window, UINT_PTR id);

    bool MovedToWindow() const { return window_ != nullptr; }

    // After the move: a WM_TIMER of the timer arrived.
    void WindowTicked();

private:
    void StartKernelTimer();

    HANDLE kernelTimer_ = nullptr;
    HWND window_ = nullptr;
    UINT_PTR id_ = 0;
    UINT interval_ = 0;
    ULONGLONG startedAt_ = 0;
    // The first WM_TIMER after the move was set to the rest of a period: it
    // sets the whole interval.
    bool restoreInterval_ = false;
};

#endif
