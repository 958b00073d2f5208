// The default stage's list builder.
#ifndef PONDEL_DISPATCH_DEFAULT_STAGE_H
#define PONDEL_DISPATCH_DEFAULT_STAGE_H

#include "dispatch/stages.h"

// Puts the next file list of the free arguments into run->fileList, read with
// [Default]'s UseDosName and SingleProc. Returns -1 when there is no file
// argument at all, 1 for a non-empty list, 0 when nothing is left to do.
int NextDefaultList(RunState* run);

#endif
