// An argument's long and short file name, as both stages pass files on.
#ifndef PONDEL_DISPATCH_RESOLVE_NAME_H
#define PONDEL_DISPATCH_RESOLVE_NAME_H

#include "settings/settings_names.h"

// Fills longForm and shortForm (kTextBufferSize bytes each) from path: the
// directory part as given, then the stored long name or the short name of the
// last component; a directory gets a trailing separator. A path the system
// knows nothing of keeps its text in both forms.
// Returns 0, 1 when the path has no attributes (missing), or -1 when a form
// does not fit in its buffer (the argument cannot be passed on).
int ResolveName(const char* path, char* longForm, char* shortForm);

// An argument resolved once and used by both the mask test and its entry.
struct ResolvedName {
    char longForm[kTextBufferSize];
    char shortForm[kTextBufferSize];
    int result;  // of ResolveName
};

void Resolve(const char* path, ResolvedName* name);

#endif
