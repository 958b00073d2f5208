// The whole of pondel-check, after its system-specific entry has made the
// argument vector.
#ifndef PONDEL_CHECK_RUN_CHECK_H
#define PONDEL_CHECK_RUN_CHECK_H

// Exit statuses.
enum CheckStatus {
    kCheckClean = 0,       // nothing found; in explain mode: every command would start
    kCheckWarnings = 1,    // warnings only
    kCheckErrors = 2,      // errors; in explain mode: a command would not start
    kCheckImpossible = 3,  // the settings file is missing or unreadable, or a usage error
};

// Runs the check for argv (argc entries) as the check program at checkPath.
// Returns the exit status.
int RunCheck(int argc, char** argv, const char* checkPath);

#endif
