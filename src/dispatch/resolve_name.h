// An argument's long and short file name, as both stages pass files on.
#ifndef PONDEL_DISPATCH_RESOLVE_NAME_H
#define PONDEL_DISPATCH_RESOLVE_NAME_H

#include "settings/settings_names.h"

enum ResolveResult {
    kResolveTooLong = -1,  // a form does not fit in its buffer: it cannot be passed on
    kResolved = 0,
    kResolveMissing = 1,  // the system gives no attributes: both forms are the path
};

// Fills longForm and shortForm (kTextBufferSize bytes each) from path: the
// directory part as given, then the stored long name or the short name of the
// last component; a directory gets a trailing separator. A path the system
// knows nothing of keeps its text in both forms.
ResolveResult ResolveName(const char* path, char* longForm, char* shortForm);

// An argument resolved once and used by both the mask test and its entry.
struct ResolvedName {
    char longForm[kTextBufferSize];
    char shortForm[kTextBufferSize];
    ResolveResult result;
};

void Resolve(const char* path, ResolvedName* name);

// true when path names its file only from the current directory, so that a
// change of directory makes it name another: on Windows every path but
// "X:\..." and "\\..." (so "a", ".\a", "..\a", "\a" and "X:a" too), on POSIX
// one that does not begin with '/'. "" names nothing.
bool NamedFromCurrentDirectory(const char* path);

#endif
