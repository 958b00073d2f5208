// The native program's entry: the locale's character type (its character set
// decides the lead bytes and the dialogs' conversion, and nothing the program
// does depends on the other categories, so their files are not loaded), the
// program's own path from /proc/self/exe, the arguments as the caller split
// them, then the run, whose outcome is the exit status.
#include <clocale>
#include <cstdlib>

#include "dispatch/run_driver.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    char* ownPath = OwnProgramPath();
    if (ownPath == nullptr || argc < 1) {
        std::free(ownPath);
        return 1;
    }
    argv[0] = ownPath;
    RunOutcome outcome = RunDriver(argc, argv);
    std::free(ownPath);
    return outcome;
}
