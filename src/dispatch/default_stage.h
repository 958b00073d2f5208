// The default stage's list builder.
#ifndef PONDEL_DISPATCH_DEFAULT_STAGE_H
#define PONDEL_DISPATCH_DEFAULT_STAGE_H

#include "dispatch/stages.h"

enum DefaultListResult {
    kNoFileArgument = -1,  // the run was given no file argument at all
    kNothingLeft = 0,      // every file argument is dispatched
    kDefaultList = 1,      // run->fileList holds a list to start
};

// Puts the next file list of the free arguments into run->fileList, read with
// [Default]'s UseDosName and SingleProc.
DefaultListResult NextDefaultList(RunState* run);

#endif
