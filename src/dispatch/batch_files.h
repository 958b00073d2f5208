// Files passed to a batch file. Windows runs a .bat or .cmd program through
// cmd.exe, which reads the command line for its own syntax before the batch
// file sees it (windows_command_line.h): a name that cmd.exe would change or
// split is refused, never passed on changed.
#ifndef PONDEL_DISPATCH_BATCH_FILES_H
#define PONDEL_DISPATCH_BATCH_FILES_H

// true when the program of commandTemplate is a batch file: its quoted first
// token, or any piece of an unquoted one up to a space or tab (the start tries
// each), before the placeholder, ends in .bat or .cmd in any letter case.
bool NamesBatchFile(const char* commandTemplate);

// true when a file list of launchSection (the section the launcher gets) goes
// to a batch file that the system runs through cmd.exe.
bool ListGoesToBatchFile(const char* settingsPath, const char* launchSection);

#endif
