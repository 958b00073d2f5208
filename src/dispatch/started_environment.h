// The environment of what Pondel starts on POSIX: this program's own, with
// the mark of a Pondel's start added, the only change to what a started
// program sees. By the mark a Pondel that was started, directly or through
// other programs (an opener whose default is Pondel, a stand-in, a command of
// the settings), by a Pondel knows it, and dispatches nothing, so that Pondel
// made the desktop's opener never starts itself without end. Windows passes
// its own environment on as it is, with no mark.
#ifndef PONDEL_DISPATCH_STARTED_ENVIRONMENT_H
#define PONDEL_DISPATCH_STARTED_ENVIRONMENT_H

// The mark's variable.
constexpr char kStartedByPondelName[] = "PONDEL_STARTED_BY_PONDEL";

// true when this program's environment holds the mark (EnvironmentValue).
bool StartedByPondel();

// environment (NAME=value texts and a null) with the mark added, unless an
// entry of its name is there already (the name compared with its '='), in
// memory to release with free(): the table is new, its entries are
// environment's own and the mark's, which is static. null when the memory
// cannot be had.
char** EnvironmentWithMark(char* const* environment);

#endif
