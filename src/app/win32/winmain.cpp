// The program's entry on Windows: the argument vector from the command line,
// the main form (whose creation runs the whole dispatch), then the message
// loop until the timer finds the run over.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"
#include "text/windows_command_line.h"
#include "main/win32/form1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char* ownPath = OwnProgramPath();
    ArgVector args = {0, nullptr};
    if (ownPath == nullptr || !SplitCommandLine(GetCommandLineA(), ownPath, &args)) {
        std::free(ownPath);
        return 0;
    }
    {
        TForm1 form(instance, args.argc, args.argv);
        if (form.Created()) {
            form.BeforeMessageLoop();
            form.Run();
        }
    }
    ReleaseArgVector(&args);
    std::free(ownPath);
    return 0;
}
