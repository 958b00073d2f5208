// Which editor stands in for notepad.exe, the editor the default settings
// name, where no program of that name is found (POSIX): the user's text
// editor, never Pondel itself, so that Pondel made the opener of text files
// never starts itself.
//   - at a desktop: the desktop's default application for text files, or,
//     when that is Pondel, the first other one associated with them;
//   - at a terminal, or neither: $VISUAL, then $EDITOR (each a program and
//     its options, separated by blanks), then xdg-open.
// The first of these whose program is found starts, with the same files.
#ifndef PONDEL_DISPATCH_EDITOR_STAND_IN_H
#define PONDEL_DISPATCH_EDITOR_STAND_IN_H

#include <cstddef>

#include "dispatch/program_choice.h"

// Chooses the stand-in for the command line commandLine (whose program is
// notepad.exe) into choice: choice->start's program, its command line (the
// stand-in's command with the command line's files) and standIn (what stood
// in; when nothing was found, the ones looked for).
void ChooseEditorStandIn(const char* commandLine, const ProgramFacts& facts,
                         ProgramChoice* choice);

#endif
