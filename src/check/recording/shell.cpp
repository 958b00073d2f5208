// The main form in pondel-check: there is no window; what the settings ask of
// it (the end timer's interval, the splash) is recorded.
#include "check/recording/recording.h"
#include "platform/platform.h"

WindowHandle MainWindow() { return nullptr; }

void SetEndTimerInterval(uint32_t milliseconds) {
    TheRecording().timerIntervals.push_back(milliseconds);
}

void ShowMainForm() { ++TheRecording().formShown; }

void PumpMessages() {}
