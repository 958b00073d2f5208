// pondel-check's entry on Windows, a console program: its own path from the
// module file name and its arguments split from its command line by Pondel's
// own rules (not the C run-time's), so that the files reach the explained run
// exactly as they would reach Pondel.
#include <windows.h>

#include <cstdlib>

#include "check/check_system.h"
#include "check/run_check.h"
#include "text/windows_command_line.h"
#include "platform/platform.h"

int main() {
    char* ownPath = OwnProgramPath();
    ArgVector args = {0, nullptr};
    if (ownPath == nullptr || !SplitCommandLine(GetCommandLineA(), ownPath, &args)) {
        std::free(ownPath);
        return kCheckImpossible;
    }
    int status = RunCheck(args.argc, args.argv, ownPath);
    ReleaseArgVector(&args);
    std::free(ownPath);
    return status;
}
