// The user's session and environment on POSIX: a terminal on standard input,
// else a graphical session; the environment's values; and the mark that
// Pondel's starts leave in the environment of what they start.
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/reads/started_by_pondel.h"

UserSession CurrentSession() {
    if (isatty(STDIN_FILENO) != 0) {
        return kTerminalSession;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool desktop =
        (wayland != nullptr && wayland[0] != '\0') || (x11 != nullptr && x11[0] != '\0');
    return desktop ? kDesktopSession : kNoSession;
}

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

bool StartedByPondel() { return std::getenv(kStartedByPondelName) != nullptr; }
