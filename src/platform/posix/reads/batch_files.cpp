// The POSIX start runs every program itself: no interpreter reads a batch
// file's command line first.
#include "platform/platform.h"

bool RunsBatchFilesThroughInterpreter() { return false; }
