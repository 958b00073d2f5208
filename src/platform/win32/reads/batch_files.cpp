// Windows starts a .bat or .cmd program through cmd.exe, which reads the
// command line for its own syntax first.
#include "platform/platform.h"

bool RunsBatchFilesThroughInterpreter() { return true; }
