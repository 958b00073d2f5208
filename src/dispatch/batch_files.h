// Files passed to a batch file or to cmd.exe. Windows runs a .bat or .cmd
// program through cmd.exe, which reads the command line for its own syntax
// before the batch file sees it (windows_command_line.h), as it does for any
// command it is given itself: a name that cmd.exe would change or split is
// refused, never passed on changed.
#ifndef PONDEL_DISPATCH_BATCH_FILES_H
#define PONDEL_DISPATCH_BATCH_FILES_H

// true when the program of commandTemplate is one that cmd.exe reads the
// command line for: its quoted first token, or any piece of an unquoted one
// up to a space or tab (the start tries each), before the placeholder, ends
// in .bat or .cmd, or has the file name cmd or cmd.exe, in any letter case.
bool NamesInterpretedProgram(const char* commandTemplate);

// true when a file list of launchSection (the section the launcher gets) goes
// to such a program on a system that runs batch files through cmd.exe.
bool ListGoesToInterpreter(const char* settingsPath, const char* launchSection);

#endif
