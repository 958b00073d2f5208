// How one argument is written into a file list, and the file list limit.
#ifndef PONDEL_DISPATCH_LIST_ENTRY_H
#define PONDEL_DISPATCH_LIST_ENTRY_H

#include <cstdint>

#include "dispatch/resolve_name.h"
#include "platform/platform.h"

// Results of adding an argument to a file list.
enum ListAdd {
    kListAdded = 1,     // the entry is in the list; the argument is taken
    kListFull = 0,      // the list has no room left: start it, the argument waits
    kListUnfit = -1,    // the entry cannot fit even alone: reported, argument taken
};

// Appends the entry of the argument path, resolved into name, to list
// (kTextBufferSize bytes), after one space when list is not empty: the long
// form in double quotes, or the short form bare when useDosName is not 0. An
// entry is written so that the started program reads it back as exactly one
// argument. An argument that could never fit is reported to the user in a
// message owned by owner with caption as its caption.
int AddListEntry(WindowHandle owner, const char* caption, const char* path,
                 const ResolvedName& name, int32_t useDosName, char* list);

#endif
