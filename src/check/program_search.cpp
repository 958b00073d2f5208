// The program search of a start, with the reasons a start fails worded as
// the choice's rules give them.
#include "check/program_search.h"

namespace {

bool HasPath(const std::string& name, ProgramNaming naming) {
    // On Windows a colon alone counts, so "C:tool.exe" has a path; under POSIX naming "a\b" is a
    // bare name.
    return name.find_first_of(naming == kWindowsProgramNames ? "\\/:" : "/") != std::string::npos;
}

// Call it only when the choice found no program: kProgramFound would reach the default and be
// worded as a missing file.
Wording Failure(const ProgramChoiceAccount& choice, ProgramNaming naming) {
    switch (choice.found) {
        case kNoProgramNamed:
            return kFailureNoProgramNamed;
        case kProgramNotRunnable:
            return kFailureNotRunnable;
        case kInterpreterWouldChangeProgram:
            return kFailureInterpreterChangesProgram;
        case kInterpreterWouldChangeName:
            return kFailureInterpreterChangesName;
        default:
            break;
    }
    if (choice.standIn != nullptr) {
        return Wording(kFailureNoStandIn, {choice.standIn});
    }
    if (HasPath(choice.name, naming)) {
        return kFailureNoSuchFile;
    }
    return naming == kWindowsProgramNames ? kFailureNotInWindowsSearch : kFailureNotOnPath;
}

}  // namespace

ProgramSearch SearchOfChoice(const ProgramChoiceAccount& choice, const ProgramStart& start,
                             ProgramNaming naming) {
    ProgramSearch search;
    search.found = choice.found == kProgramFound;
    search.name = choice.name;
    if (search.found) {
        search.program = choice.program;
        // A null pointer must become "" here, since a std::string cannot be assigned from null.
        search.interpreter = choice.interpreter != nullptr ? choice.interpreter : "";
        search.standIn = choice.standIn != nullptr ? choice.standIn : "";
        search.waitsAtTerminal = start.waitsAtTerminal;
        // The piece that runs takes precedence over a longer one passed over; with neither, the
        // field stays "".
        if (choice.readPastBlank) {
            search.unquotedWithBlanks = choice.name;
        } else if (choice.longerPiece != nullptr) {
            search.unquotedWithBlanks = choice.longerPiece;
        }
    } else {
        search.failure = Failure(choice, naming);
    }
    return search;
}

// Follows the running system's naming, not the one handed to SearchOfChoice.
bool StartsWithArgumentVector() { return SystemProgramNaming() == kPosixProgramNames; }
