// How one argument is written into a file list, and the file list limit.
#ifndef PONDEL_DISPATCH_LIST_ENTRY_H
#define PONDEL_DISPATCH_LIST_ENTRY_H

#include <cstdint>

#include "dispatch/batch_files.h"
#include "dispatch/resolve_name.h"
#include "platform/platform.h"
#include "text/texts.h"
#include "text/windows_command_line.h"

// What the command of a list does with its entries.
struct ListDestination {
    // The command the list is for (ReadListCommand): where it starts a batch
    // file or cmd.exe, an entry cmd.exe would change is refused; null: none
    // asked.
    ListCommand* command;
    // The command starts in another folder (CommandChangesDirectory): a name
    // given from the folder Pondel started in is written as its full path,
    // which names the same file from there.
    bool changesDirectory;
};

// Appends the entry of the argument path, resolved into name, to list
// (kTextBufferSize bytes), after one space when list is not empty: the long
// form in double quotes, or the short form bare when useDosName is not 0;
// for a command that changes directory, a relative one as its full path. A
// short form the system does not take (past its path length) is the whole
// path's short form. An entry is written so that the started program reads
// it back as exactly one argument. An argument that could never fit, whose
// name ends with half a double-byte character (no writing of it reads back
// as one argument), whose full path or short form the system cannot give,
// or whose entry cmd.exe would change where the list's command starts a
// batch file or cmd.exe (batch_files.h), is reported to the user in a
// message owned by owner with caption as its caption.
ListAdd AddListEntry(WindowHandle owner, const char* caption, const char* path,
                     const ResolvedName& name, int32_t useDosName,
                     const ListDestination& destination, char* list);

// Tells the user, in a message owned by owner with caption as its caption,
// that path cannot be passed on as one argument, for the reason written gives
// (kQuoteNoRoom: its entry passes the list's 1023 bytes; kQuoteImpossible: it
// ends with half a double-byte character).
void ReportUnfitArgument(WindowHandle owner, const char* caption, const char* path,
                         QuoteResult written);

// The same message for another reason (a text whose placeholder is the path).
void ReportNotPassedOn(WindowHandle owner, const char* caption, const TextPiece& path,
                       TextId reason);

struct RunState;

// Puts argument i, resolved into name, into run's file list with section's
// UseDosName, and marks it taken unless the list had no room left for it.
// true when the walk over the arguments goes on; false when it stops here:
// the list is full, or section's SingleProc asks for one file per command.
// Both values are read anew for every argument, as the file may change.
bool TakeArgument(RunState* run, int i, const char* section, const ResolvedName& name,
                  const ListDestination& destination);

// What the command of a list for launchSection (the section the launcher
// gets) does with its entries, as the settings are now: command, read here
// (ReadListCommand) for the program at programPath, must outlive it.
ListDestination ListDestinationOf(const char* settingsPath, const char* launchSection,
                                  const char* programPath, ListCommand* command);

#endif
