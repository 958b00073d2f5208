// pondel-check's command line:
//   pondel-check [--settings PATH] [--json] [--] [FILE...]
//   pondel-check --help | --version
// With files it explains the run Pondel would make for them; without, it
// checks the settings file.
#ifndef PONDEL_CHECK_CHECK_REQUEST_H
#define PONDEL_CHECK_CHECK_REQUEST_H

#include <string>

#include "check/texts/wording.h"

struct CheckRequest {
    std::string settingsPath;  // as given with --settings, "" for the default
    int settingsArgument = 0;  // index in argv of the argument that gave it; 0: none
    bool json = false;
    bool help = false;         // --help: the usage, nothing else
    bool version = false;      // --version: the version, nothing else
    int firstFile = 0;         // index of the first FILE in argv; argc when none
};

// Reads argv (argc entries, argv[0] the check program). false on a
// usage error, told in *error.
bool ReadCheckRequest(int argc, char** argv, CheckRequest* request, Wording* error);

#endif
