// Which editor stands in for notepad.exe, the editor the default settings
// name, where no program of that name is found (POSIX): the user's text
// editor, never Pondel itself, so that Pondel made the opener of text files
// never starts itself.
//   - at a desktop: the desktop's default application for text files, then
//     the others associated with them, each started as the desktop starts
//     it (desktop_exec.h): with absolute file names, once per file when its
//     command takes one file at a time; one that runs in a terminal
//     (Terminal=true) runs in the desktop's terminal emulator
//     (x-terminal-emulator, else the desktop's own, else xterm), or is passed
//     over when there is none;
//   - at a terminal: $VISUAL, then $EDITOR (each a program and its options,
//     separated by blanks), then sensible-editor and editor (Debian's
//     choices of the user's and the system's editor), then xdg-open (once
//     per file: it opens one); each has the terminal, and Pondel waits for
//     it before it goes on, one at a time;
//   - neither at a terminal nor at a desktop: $VISUAL, $EDITOR, then
//     xdg-open, not waited for.
//   A relative name reaches them as ./name, so that no name is read as an
//   option ("+!cmd" or "-n.txt" stays a file).
// A candidate whose program is not found, or is Pondel (a link to it, a copy
// of it, or it through env), is passed over; sensible-editor also when
// $VISUAL or $EDITOR is Pondel, as it would start that again. The first
// other one starts, with the same files.
#ifndef PONDEL_DISPATCH_EDITOR_STAND_IN_H
#define PONDEL_DISPATCH_EDITOR_STAND_IN_H

#include <cstddef>

#include "dispatch/program_choice.h"

// Chooses the stand-in for the command line commandLine (whose program is
// notepad.exe) into choice: its program, its runs' command lines (the
// stand-in's command with the command line's files, choice->runLines),
// whether they wait at the terminal, and the account's standIn (what stood
// in; when nothing was found, the ones looked for).
void ChooseEditorStandIn(const char* commandLine, const ProgramFacts& facts,
                         ProgramChoice* choice);

#endif
