// The program's entry on Windows: the argument vector from the command line,
// the main form (whose creation runs the whole dispatch), then the message
// loop until the timer finds the run over; the run's outcome is the exit
// status.
#include <windows.h>

#include <cstdlib>

#include "form/win32/main_form.h"
#include "platform/platform.h"
#include "platform/win32/reads/program_arguments.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char* ownPath = OwnProgramPath();
    ArgVector args = {0, nullptr};
    if (ownPath == nullptr || !SplitProgramArguments(ownPath, &args)) {
        std::free(ownPath);
        return kRunIncomplete;
    }
    RunOutcome outcome = kRunIncomplete;
    {
        TForm1 form(instance, args.argc, args.argv);
        if (form.Created()) {
            form.BeforeMessageLoop();
            form.Run();
        }
        outcome = form.Outcome();
    }
    ReleaseArgVector(&args);
    std::free(ownPath);
    return outcome;
}
