// Which of the program's arguments lost characters to the ANSI code page. The
// program reads its command line in the code page (GetCommandLineA), where a
// character the code page cannot hold becomes '?' or a look-alike; the system
// also holds the command line in UTF-16 (GetCommandLineW). Both are split by
// the program's own rules, which only look at ASCII bytes, so the arguments
// match one to one; an argument whose UTF-16 form the code page cannot hold
// exactly (no look-alikes: WC_NO_BEST_FIT_CHARS) has lost characters, and its
// UTF-8 form is the name as the system holds it. Worked out once, at the
// first question.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "text/windows_command_line.h"
#include "platform/platform.h"

namespace {

struct LostNames {
    bool known = false;
    ArgVector utf8 = {0, nullptr};  // the arguments in UTF-8; empty when nothing was lost
    bool* lost = nullptr;           // per argument
};

LostNames names;

// text converted from one code page to another, in memory to release with
// free(); null when it cannot be had.
wchar_t* Widened(UINT codePage, const char* text) {
    int units = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    wchar_t* wide = units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)))
                              : nullptr;
    if (wide != nullptr) {
        MultiByteToWideChar(codePage, 0, text, -1, wide, units);
    }
    return wide;
}

char* Narrowed(UINT codePage, const wchar_t* text) {
    int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    char* narrow = size > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(size))) : nullptr;
    if (narrow != nullptr) {
        WideCharToMultiByte(codePage, 0, text, -1, narrow, size, nullptr, nullptr);
    }
    return narrow;
}

// true when the code page cannot hold text exactly.
bool CodePageLoses(const wchar_t* text) {
    BOOL usedDefault = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr,
                                   &usedDefault);
    return size == 0 || usedDefault;
}

void FindLostNames() {
    names.known = true;
    // UTF-8 holds every character (the UTF-8 program's case).
    const wchar_t* commandLine = GetCommandLineW();
    if (CodePageIsUtf8() || !CodePageLoses(commandLine)) {
        return;
    }
    char* utf8 = Narrowed(CP_UTF8, commandLine);
    ArgVector ansi = {0, nullptr};
    bool split = utf8 != nullptr && SplitCommandLineText(utf8, "", false, &names.utf8) &&
                 SplitCommandLine(GetCommandLineA(), "", &ansi) && ansi.argc == names.utf8.argc;
    std::free(utf8);
    ReleaseArgVector(&ansi);
    names.lost = split ? static_cast<bool*>(std::calloc(names.utf8.argc, sizeof(bool))) : nullptr;
    if (names.lost == nullptr) {
        ReleaseArgVector(&names.utf8);
        return;
    }
    for (int i = 1; i < names.utf8.argc; ++i) {
        wchar_t* wide = Widened(CP_UTF8, names.utf8.argv[i]);
        names.lost[i] = wide == nullptr || CodePageLoses(wide);
        std::free(wide);
    }
}

}  // namespace

const char* LostArgumentName(int argument) {
    if (!names.known) {
        FindLostNames();
    }
    if (names.lost == nullptr || argument <= 0 || argument >= names.utf8.argc ||
        !names.lost[argument]) {
        return nullptr;
    }
    return names.utf8.argv[argument];
}
