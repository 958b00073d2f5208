// Timer1 before and after the form has a window. The kernel timer is
// periodic and auto-reset, so a tick that no one waited for stays until it is
// taken, and several such ticks count as one, as WM_TIMER does. Intervals are
// held within the bounds SetTimer takes, so both forms of the timer tick alike.
#include "form/win32/form_timer.h"

namespace {

UINT WithinTimerBounds(UINT interval) {
    if (interval < USER_TIMER_MINIMUM) {
        return USER_TIMER_MINIMUM;
    }
    return interval > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : interval;
}

}  // namespace

FormTimer::~FormTimer() {
    if (kernelTimer_ != nullptr) {
        CloseHandle(kernelTimer_);
    }
}

bool FormTimer::Start(UINT interval) {
    kernelTimer_ = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    if (kernelTimer_ == nullptr) {
        return false;
    }
    interval_ = interval;
    StartKernelTimer();
    return true;
}

void FormTimer::StartKernelTimer() {
    UINT period = WithinTimerBounds(interval_);
    LARGE_INTEGER dueTime;
    // Negative: relative to now, in 100-nanosecond units.
    dueTime.QuadPart = -static_cast<LONGLONG>(period) * 10000;
    startedAt_ = GetTickCount64();
    SetWaitableTimer(kernelTimer_, &dueTime, static_cast<LONG>(period), nullptr, nullptr, FALSE);
}

void FormTimer::SetInterval(UINT interval) {
    if (interval == interval_) {
        return;
    }
    interval_ = interval;
    restoreInterval_ = false;
    if (window_ != nullptr) {
        if (interval == 0) {
            KillTimer(window_, id_);
        } else {
            SetTimer(window_, id_, interval, nullptr);
        }
        return;
    }
    if (interval == 0) {
        CancelWaitableTimer(kernelTimer_);
        TakeTick();
    } else {
        StartKernelTimer();
    }
}

bool FormTimer::TakeTick() {
    return kernelTimer_ != nullptr && WaitForSingleObject(kernelTimer_, 0) == WAIT_OBJECT_0;
}

bool FormTimer::WaitForTick() {
    if (interval_ == 0 || kernelTimer_ == nullptr) {
        return false;
    }
    return WaitForSingleObject(kernelTimer_, INFINITE) == WAIT_OBJECT_0;
}

void FormTimer::MoveToWindow(HWND window, UINT_PTR id) {
    window_ = window;
    id_ = id;
    bool waiting = TakeTick();
    CloseHandle(kernelTimer_);
    kernelTimer_ = nullptr;
    if (interval_ == 0) {
        return;
    }
    UINT period = WithinTimerBounds(interval_);
    ULONGLONG elapsed = GetTickCount64() - startedAt_;
    UINT first = waiting ? USER_TIMER_MINIMUM : period - static_cast<UINT>(elapsed % period);
    SetTimer(window_, id_, WithinTimerBounds(first), nullptr);
    restoreInterval_ = first != period;
}

void FormTimer::WindowTicked() {
    if (restoreInterval_) {
        restoreInterval_ = false;
        SetTimer(window_, id_, interval_, nullptr);
    }
}
