// The native program's entry: the locale's character type (its character set
// decides the lead bytes and the dialogs' conversion, and nothing the program
// does depends on the other categories, so their files are not loaded), the
// options a command line may start with, the program's own path from
// /proc/self/exe, the arguments as the caller split them, then the run, whose
// outcome is the exit status.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dispatch/run_driver.h"
#include "platform/platform.h"
#include "platform/posix/reads/terminal_text.h"
#include "text/program_version.h"
#include "text/texts.h"

namespace {

void WriteBytes(void* stream, const char* bytes, size_t size) {
    std::fwrite(bytes, 1, size, static_cast<FILE*>(stream));
}

enum Option { kNoOption, kHelp, kVersion, kEndOfOptions };

// The option of a command line: --help, -h or --version only as its one
// argument; "--" as its first.
Option OptionOf(int argc, char** argv) {
    if (argc < 2) {
        return kNoOption;
    }
    if (std::strcmp(argv[1], "--") == 0) {
        return kEndOfOptions;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        return kHelp;
    }
    return argc == 2 && std::strcmp(argv[1], "--version") == 0 ? kVersion : kNoOption;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    switch (OptionOf(argc, argv)) {
        case kHelp: {
            const TextPiece usage = ProgramText(kTextNativeUsage);
            ShowProgramText(usage.bytes, usage.kind, WriteBytes, stdout);
            return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
        }
        case kVersion:
            return std::printf("pondel %s\n", PONDEL_VERSION_TEXT) > 0 && std::fflush(stdout) == 0
                       ? 0
                       : 1;
        case kEndOfOptions:
            // The files follow: "--" is no file of its own.
            argv[1] = argv[0];
            ++argv;
            --argc;
            break;
        case kNoOption:
            break;
    }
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
