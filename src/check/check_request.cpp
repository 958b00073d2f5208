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

bool ReadCheckRequest(int argc, char** argv, CheckRequest* request, Wording* error) {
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
            request->settingsArgument = i;
        } else if (std::strncmp(argument, "--settings=", 11) == 0) {
            request->settingsPath = argument + 11;
            request->settingsArgument = i;
        } else {
            *error = Wording(kCheckUnknownOption, {argument});
            return false;
        }
        if (request->settingsPath.empty() && std::strncmp(argument, "--settings", 10) == 0) {
            *error = kCheckSettingsNeedsPath;
            return false;
        }
    }
    request->firstFile = i;
    for (; i < argc; ++i) {
        if (IsSettingsOption(argv[i])) {
            *error = Wording(kCheckSettingsOptionAsFile, {argv[i]});
            return false;
        }
    }
    return true;
}
