// The user's session and environment on POSIX: a terminal on standard input,
// else a graphical session; the environment and its values; the user's
// language.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

extern char** environ;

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

char* const* ProgramEnvironment() { return environ; }

namespace {

const char* SetValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool IsCLocale(const char* locale) {
    return std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
           std::strncmp(locale, "C.", 2) == 0;
}

}  // namespace

void UserLanguage(char* out, size_t size) {
    if (size == 0) {
        return;
    }
    const char* locale = SetValue("LC_ALL");
    locale = locale != nullptr ? locale : SetValue("LC_MESSAGES");
    locale = locale != nullptr ? locale : SetValue("LANG");
    const char* language = locale != nullptr ? locale : "C";
    size_t length = std::strlen(language);
    // The list of LANGUAGE counts only beside a locale of a language.
    const char* list = SetValue("LANGUAGE");
    if (list != nullptr && !IsCLocale(language)) {
        language = list;
        length = std::strcspn(list, ":");
    }
    length = length < size ? length : size - 1;
    std::memcpy(out, language, length);
    out[length] = '\0';
}
