// The program search of a start, with the reasons a start fails worded as
// the choice's rules give them.
#include "check/program_search.h"

namespace {

bool HasPath(const std::string& name, ProgramNaming naming) {
    return name.find_first_of(naming == kWindowsProgramNames ? "\\/:" : "/") != std::string::npos;
}

std::string Failure(const ProgramStart& start, ProgramNaming naming) {
    const std::string name = start.name;
    switch (start.found) {
        case kNoProgramNamed:
            return "the command line names no program";
        case kProgramNotRunnable:
            return "it cannot be run (Permission denied)";
        default:
            break;
    }
    if (start.standIn != nullptr) {
        return std::string("neither it nor a stand-in is found (") + start.standIn + ")";
    }
    if (HasPath(name, naming)) {
        return "there is no such file";
    }
    return naming == kWindowsProgramNames
               ? "it is not in Pondel's folder, the system folders or PATH (the current "
                 "directory is not searched)"
               : "it is not on PATH (empty and relative PATH entries are not searched)";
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
        if (start.readPastBlank) {
            search.unquotedWithBlanks = start.name;
        }
    } else {
        search.failure = Failure(start, naming);
    }
    return search;
}

bool StartsWithArgumentVector() { return SystemProgramNaming() == kPosixProgramNames; }
