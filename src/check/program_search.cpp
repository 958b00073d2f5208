// The program search of a start, with the reasons a start fails worded as
// the choice's rules give them.
#include "check/program_search.h"

namespace {

bool HasPath(const std::string& name, ProgramNaming naming) {
    return name.find_first_of(naming == kWindowsProgramNames ? "\\/:" : "/") != std::string::npos;
}

Wording Failure(const ProgramStart& start, ProgramNaming naming) {
    switch (start.found) {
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
    if (start.standIn != nullptr) {
        return Wording(kFailureNoStandIn, {start.standIn});
    }
    if (HasPath(start.name, naming)) {
        return kFailureNoSuchFile;
    }
    return naming == kWindowsProgramNames ? kFailureNotInWindowsSearch : kFailureNotOnPath;
}

}  // namespace

ProgramSearch SearchOfStart(const ProgramStart& start, ProgramNaming naming) {
    ProgramSearch search;
    search.found = start.found == kProgramFound;
    search.name = start.name;
    if (search.found) {
        search.program = start.program;
        search.interpreter = start.interpreter != nullptr ? start.interpreter : "";
        search.standIn = start.standIn != nullptr ? start.standIn : "";
        search.waitsAtTerminal = start.waitsAtTerminal;
        if (start.readPastBlank) {
            search.unquotedWithBlanks = start.name;
        }
    } else {
        search.failure = Failure(start, naming);
    }
    return search;
}

bool StartsWithArgumentVector() { return SystemProgramNaming() == kPosixProgramNames; }
