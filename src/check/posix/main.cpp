// pondel-check's entry on POSIX: the locale (its character set decides the
// lead bytes, as in Pondel), the check's own path, then the check.
#include <clocale>
#include <cstdlib>

#include "check/check_system.h"
#include "check/run_check.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    char* ownPath = OwnProgramPath();
    if (ownPath == nullptr) {
        return kCheckImpossible;
    }
    int status = RunCheck(argc, argv, ownPath);
    std::free(ownPath);
    return status;
}
