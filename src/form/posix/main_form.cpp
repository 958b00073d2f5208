// The native program has no window: the splash settings and the message
// pump have nothing to act on, and the program ends when the run is over.
#include "platform/platform.h"

WindowHandle MainWindow() { return nullptr; }

void SetEndTimerInterval(uint32_t) {}

void ShowMainForm() {}

void PumpMessages() {}
