// pondel-check's entry on Windows, a console program: its own path from the
// module file name and its arguments as Pondel takes its own (not the C
// run-time's), so that the files reach the explained run exactly as they
// would reach Pondel.
#include <windows.h>

#include <cstdlib>

#include "check/check_system.h"
#include "check/run_check.h"
#include "platform/platform.h"
#include "platform/win32/reads/program_arguments.h"

int main() {
    char* ownPath = OwnProgramPath();
    ArgVector args = {0, nullptr};
    if (ownPath == nullptr || !SplitProgramArguments(ownPath, &args)) {
        std::free(ownPath);
        return kCheckImpossible;
    }
    int status = RunCheck(args.argc, args.argv, ownPath);
    ReleaseArgVector(&args);
    std::free(ownPath);
    return status;
}
