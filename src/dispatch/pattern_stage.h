// The pattern stage's list builder.
#ifndef PONDEL_DISPATCH_PATTERN_STAGE_H
#define PONDEL_DISPATCH_PATTERN_STAGE_H

#include "dispatch/stages.h"

enum PatternListResult {
    kPatternsEnd = -1,  // the section has no MaskStr1: the patterns end
    kNoMatch = 0,       // no free argument matched
    kPatternList = 1,   // run->fileList holds a list to start
};

// Puts the next file list of the free arguments that a mask of section takes
// into run->fileList, read with the section's own UseDosName and SingleProc.
PatternListResult NextPatternList(RunState* run, const char* section);

#endif
