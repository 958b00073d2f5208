// The check's options come before the files; "--" ends them, so that a file
// whose name begins with "--" (or is "-h" or "-V") can be explained too. A file argument that
// Pondel would take for its own settings option ("//c...") is refused: the
// settings file is chosen with --settings, so that the check and the run it
// explains read the same file.
#include "check/check_request.h"

#include <cstring>

namespace {

bool IsSettingsOption(const char* argument) {
    return (argument[0] == '/' && argument[1] == '/' &&
            (argument[2] == 'c' || argument[2] == 'C'));
}

}  // namespace

bool ReadCheckRequest(int argc, char** argv, CheckRequest* request, std::string* error) {
    *request = CheckRequest();
    int i = 1;
    for (; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) {
            ++i;
            break;
        }
        bool shortOption = std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "-V") == 0;
        if (std::strncmp(argument, "--", 2) != 0 && !shortOption) {
            break;
        }
        if (std::strcmp(argument, "--json") == 0) {
            request->json = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            request->help = true;
        } else if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-V") == 0) {
            request->version = true;
        } else if (std::strcmp(argument, "--settings") == 0 && i + 1 < argc) {
            request->settingsPath = argv[++i];
        } else if (std::strncmp(argument, "--settings=", 11) == 0) {
            request->settingsPath = argument + 11;
        } else {
            *error = std::string("unknown option or option without its value: ") + argument;
            return false;
        }
        if (request->settingsPath.empty() && std::strncmp(argument, "--settings", 10) == 0) {
            *error = "--settings needs a path";
            return false;
        }
    }
    request->firstFile = i;
    for (; i < argc; ++i) {
        if (IsSettingsOption(argv[i])) {
            *error = std::string("Pondel would take ") + argv[i] +
                     " for its settings option: choose the settings with --settings";
            return false;
        }
    }
    return true;
}

const char* CheckUsage() {
    return "usage: pondel-check [--settings PATH] [--json] [--] [FILE...]\n"
           "       pondel-check --help | -h | --version | -V\n"
           "  with files: explains what Pondel would start for them, starting nothing\n"
           "  without:    checks the settings file and lists its faults\n"
           "  --settings  the settings file (default: the one of the Pondel beside this\n"
           "              program, named without \"-check\")\n"
           "  --json      JSON lines instead of text\n"
           "  --help, -h  this text; --version, -V: the version\n"
           "exit status: 0 nothing found, 1 warnings only, 2 errors, 3 no check possible\n";
}
