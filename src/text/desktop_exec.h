// A desktop entry's command (its Exec value) with files, read as the
// desktops read it, so that a desktop application starts with files without a
// shell, with the arguments the desktop would give it:
//   1. the value's escapes, as a string's (desktop_entry.h); a value that
//      is no string is no command;
//   2. field codes, wherever they stand (the byte after a % is its code):
//      %f and %u one file (a file's path: the files are local), %F and %U
//      every file left, %d and %D the folder of one file or of each, %n and
//      %N the name of one file or of each, %i "--icon" and the entry's Icon
//      when it has one, %c its Name, %k its file, %% a percent sign; any
//      other code gives nothing, and a % at the end stays;
//   3. the words, as a POSIX shell reads words, without any expansion:
//      outside quotes, spaces, tabs and line feeds separate them, a
//      backslash takes the next byte as it is (a backslash and a line feed
//      give nothing), and a # that begins a word begins a comment up to the
//      next line feed; inside '...' every byte is itself; inside "..." a
//      backslash takes \ " $ ` and a line feed, and any other backslash
//      stays; an empty quoted word ("") is a word.
// The text a code gives is part of the word the code stands in, and its
// files are words of their own ("x%Fy" with a and b gives xa and by). A
// command with no code that takes a file gets one file after its words. The
// program runs once for each time the command takes files until every file
// is taken: "prog %f" runs once per file, "prog %F" once for all, and once
// when there are no files.
//
// A command that cannot run with whole arguments is refused: a quote left
// open, a backslash at the end, no word at all; a code inside quotes or
// after a backslash that gives a text (the desktops would put their own
// shell quotes around it inside the argument); a file that falls into a
// comment (the program would start without it); a program word made by a
// code (a file would become the program).
#ifndef PONDEL_TEXT_DESKTOP_EXEC_H
#define PONDEL_TEXT_DESKTOP_EXEC_H

#include <cstddef>

#include "text/growing_text.h"

// The entry whose command is read.
struct ExecEntry {
    const char* exec;       // the Exec value, its escapes unresolved
    const char* name;       // %c: the entry's Name, translated; "" when none
    const char* icon;       // %i: its Icon; "" when none
    const char* entryPath;  // %k: its file; "" when not known
};

// The program's runs, each an argument vector.
struct ExecRuns {
    int count;          // how many times the program runs: at least once
    char** arguments;   // each run's arguments (the program word first) and a
                        // null, one run after another, in one block of memory
};

// Reads entry's command with the files (each an absolute path, as
// DesktopFilePath makes it) into out. false when the command is refused, or
// the memory cannot be had (out is then empty).
bool ReadDesktopExec(const ExecEntry& entry, const char* const* files, int fileCount,
                     ExecRuns* out);
void ReleaseExecRuns(ExecRuns* runs);

// The arguments of run number run (from 0) of runs.
char** ExecRunArguments(const ExecRuns& runs, int run);

// The path the desktop hands an application for a file given as name: an
// absolute one, read from currentDirectory (an absolute path) when name is
// relative, with "." and ".." taken out as written (no link followed),
// repeated and final slashes dropped ("//" at the start stays). Appended to
// out; false when name is empty or currentDirectory is not absolute.
bool DesktopFilePath(const char* currentDirectory, const char* name, GrowingText* out);

#endif
