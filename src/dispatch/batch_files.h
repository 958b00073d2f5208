// Files passed to a batch file or to cmd.exe. Windows runs a .bat or .cmd
// program through cmd.exe, which reads the command line for its own syntax
// before the batch file sees it (windows_command_line.h, 4), as it does for
// any command it is given itself: a name that cmd.exe would change or split
// is refused, never passed on changed. Which program a list goes to is the
// program choice's answer (program_choice.h), asked for the command the list
// makes, so the refusal follows the program that starts: a template that
// names a batch file, cmd.exe, or the list itself as the command.
#ifndef PONDEL_DISPATCH_BATCH_FILES_H
#define PONDEL_DISPATCH_BATCH_FILES_H

#include <cstddef>

#include "dispatch/program_choice.h"
#include "settings/settings_names.h"

// The command a file list is for: the template of the section the launcher
// gets, and Pondel's own path (whose folder a bare name is looked up in
// first). Once the list has a first entry whose program the rest of the list
// cannot change (its token ends before the list), the choice made for it is
// kept for the entries after it: the program's lookup is asked once a list.
struct ListCommand {
    char commandTemplate[kTextBufferSize];
    const char* programPath;
    bool choiceKept;
    InterpreterReadingKind reading;
    size_t arguments;
};

// The command for a new list; true when its template is [Default]'s
// (ReadFileTemplate).
bool ReadListCommand(const char* settingsPath, const char* launchSection, const char* programPath,
                     ListCommand* out);

// true when the command of command with list and entry after it (a space
// between, unless list is empty) starts a program that reads its command line
// as cmd.exe does, and cmd.exe would change or split entry there, or the
// program's own path when entry names the program.
bool InterpreterRefusesListEntry(ListCommand* command, const char* list, const char* entry);

#endif
