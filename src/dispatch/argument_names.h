// The names of a run's arguments, each resolved once per run. An argument
// names one file for the whole run: every pattern tests it, and a command
// passes it on, under the name it was first resolved to. Without the table,
// each of N patterns would ask the system about each of M arguments again
// (N x M look-ups for the same answers).
#ifndef PONDEL_DISPATCH_ARGUMENT_NAMES_H
#define PONDEL_DISPATCH_ARGUMENT_NAMES_H

#include "dispatch/resolve_name.h"
#include "dispatch/stages.h"

// A table of count resolutions, none made yet; null when the memory cannot be
// had, and then every argument is resolved anew each time it is asked for.
char** AllocateArgumentNames(int count);

void ReleaseArgumentNames(char** names, int count);

// The resolution of argument i of run: from its table, or resolved now (and
// kept in the table, where there is memory for it).
void ResolveArgument(const RunState& run, int i, ResolvedName* name);

// The name argument i is tested as (the long form's last component, with a
// directory's separator) and *result the result of its resolution, without a
// copy where it is kept: the pattern stage asks it of every argument for every
// pattern. The text lives in the table, or in scratch when it cannot be kept.
const char* TestedName(const RunState& run, int i, ResolvedName* scratch, ResolveResult* result);

#endif
