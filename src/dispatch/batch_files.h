// Files passed to a batch file. Windows runs a .bat or .cmd program through
// its command interpreter, which reads the command line for its own syntax
// before the batch file sees it: %NAME% is expanded (and a lone % dropped)
// even inside double quotes, and in an entry without quotes ^ is removed,
// & and | end the command, < and > redirect it, and , ; = separate the
// batch file's parameters. A name that would be changed or split is refused,
// never passed on changed.
#ifndef PONDEL_DISPATCH_BATCH_FILES_H
#define PONDEL_DISPATCH_BATCH_FILES_H

// true when the program of commandTemplate is a batch file: its quoted first
// token, or any piece of an unquoted one up to a space or tab (the start tries
// each), before the placeholder, ends in .bat or .cmd in any letter case.
bool NamesBatchFile(const char* commandTemplate);

// true when the command interpreter would change or split entry, a list entry
// as it is written (in double quotes or bare).
bool InterpreterChangesEntry(const char* entry);

// true when a file list of launchSection (the section the launcher gets) goes
// to a batch file that the system runs through its command interpreter.
bool ListGoesToBatchFile(const char* settingsPath, const char* launchSection);

#endif
