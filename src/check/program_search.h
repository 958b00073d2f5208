// What a start found as its program, told the way pondel-check explains it:
// from the account the launcher's own choice gives of it and the start it
// made (dispatch/program_choice.h), so that an explanation names the program
// the start runs.
#ifndef PONDEL_CHECK_PROGRAM_SEARCH_H
#define PONDEL_CHECK_PROGRAM_SEARCH_H

#include <string>

#include "check/texts/wording.h"
#include "platform/platform.h"

struct ProgramSearch {
    bool found = false;       // the start would go ahead
    std::string name;         // the program as the command line names it
    std::string program;      // the file that would be started (when found)
    std::string interpreter;  // what runs it in its place (cmd.exe for a batch file), "" when none
    std::string standIn;      // the stand-in started in its place, "" when none
    bool waitsAtTerminal = false;  // it runs at the user's terminal and is waited for
    Wording failure;          // why it would fail (when not found)
    // Windows: the unquoted first token, read on past a space or tab, names a
    // program (the system tries each piece up to a blank, the shortest first):
    // the piece the start runs, or a longer one the start passes over
    // (ProgramChoiceAccount's longerPiece).
    std::string unquotedWithBlanks;
};

// The search of a choice of the launcher on a system of naming, as its
// account tells it, with the start it made.
ProgramSearch SearchOfChoice(const ProgramChoiceAccount& choice, const ProgramStart& start,
                             ProgramNaming naming);

// true when the system's start hands the started program an argument vector
// read from the command line (POSIX), false when the program reads its command
// line itself (Windows).
bool StartsWithArgumentVector();

#endif
