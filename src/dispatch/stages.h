// The two stages that turn free file arguments into commands.
#ifndef PONDEL_DISPATCH_STAGES_H
#define PONDEL_DISPATCH_STAGES_H

#include <cstdint>

#include "arguments/argument_table.h"
#include "platform/platform.h"

constexpr int kKeptMaskKeys = 64;
constexpr size_t kMaskKeySize = 32;

// What the run driver owns and hands to the stages for the whole run.
struct RunState {
    WindowHandle owner;
    int argc;
    char** argv;
    int32_t* argStates;
    const char* settingsPath;
    char* sectionName;  // kSectionNameSize bytes
    char* fileList;     // kTextBufferSize bytes
    // Per argument, its resolution once made (argument_names.h); null when
    // there was no memory for the table.
    char** argumentNames;
    // The names "MaskStr1", "MaskStr2", ..., each formed at its first use: the
    // pattern stage asks for them for every argument of every pattern.
    char maskKeys[kKeptMaskKeys][kMaskKeySize];
    // The arguments that are files (not reserved): fixed once the settings
    // are loaded, as only the settings options become reserved.
    int fileArguments;
    // No argument before this one is free: a state never returns to free, so
    // a walk over the free arguments may begin here, where a run of many
    // lists would otherwise pass over the taken ones again for every list.
    int firstFree;
    // A file was not passed on (refused, or its command did not start), or
    // the settings editor did not start: the run ends with status 1.
    bool incomplete;
};

constexpr int kSectionNameSize = 256;

// Walks [Pattern1], [Pattern2], ... and starts each pattern's command for the
// free arguments that its masks take.
void RunPatternStage(RunState* run);

// Starts the [Default] command for every argument still free, or the settings
// editor when there was no file argument at all.
void RunDefaultStage(RunState* run);

#endif
