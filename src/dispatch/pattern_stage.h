// The pattern stage's list builder.
#ifndef PONDEL_DISPATCH_PATTERN_STAGE_H
#define PONDEL_DISPATCH_PATTERN_STAGE_H

#include "dispatch/stages.h"

// Puts the next file list of the free arguments that a mask of section takes
// into run->fileList, read with the section's own UseDosName and SingleProc.
// Returns -1 when the section has no MaskStr1 (the end of the patterns), 1 for
// a non-empty list, 0 when no free argument matched.
int NextPatternList(RunState* run, const char* section);

#endif
