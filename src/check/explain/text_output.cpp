// The explanation as text: each file with the masks it met and the list that
// took it, then the steps of the run (commands and messages) in their order,
// in the user's language. The recorded messages are Pondel's own, as Pondel
// would show them.
#include "check/check_system.h"
#include "check/explain/output.h"
#include "check/program_search.h"
#include "check/show_states.h"
#include "platform/platform.h"
#include "settings/settings_names.h"

namespace {

// Appends a line: indent, then the wording.
void Line(std::string* out, const char* indent, const Wording& wording) {
    *out += indent;
    AppendWording(out, wording);
    *out += "\n";
}

// "[Name]", or what the empty section name stands for.
Wording SectionName(const std::string& section) {
    return section.empty() ? Wording(kExplainLinesBeforeFirstSection) : "[" + section + "]";
}

// The text of the tests of a visit.
const std::string& VisitText(MaskVisits* visits, int visit) {
    // A reference into the visit itself, so what is appended below stays there for the next file
    // with this visit. Empty means not written yet; VisitMade clears it when a slot is taken
    // again.
    std::string& rendered = visits->visits[static_cast<size_t>(visit)].rendered;
    if (!rendered.empty()) {
        return rendered;
    }
    for (const VisitTest& test : TestsOf(*visits, visit)) {
        // A negative result means the key has no mask, so only section and key are told. Zero is a
        // match and anything above it is none.
        if (test.result < 0) {
            Line(&rendered, "  ",
                 Wording(kExplainMaskNotSet, {SectionName(test.section), test.key}));
        } else {
            Line(&rendered, "  ",
                 Wording(test.result == 0 ? kExplainMaskMatch : kExplainMaskNoMatch,
                         {SectionName(test.section), test.key, test.mask}));
        }
    }
    return rendered;
}

// Joins the numbers with commas: 3 and 5 give "3, 5", an empty list gives an empty text.
std::string Numbers(const std::vector<int>& files) {
    std::string text;
    for (size_t i = 0; i < files.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(files[i]);
    }
    return text;
}

// Puts a backslash before each quote and backslash, so the closing quote can't be mistaken: a"b\c
// becomes "a\"b\\c".
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Tells three cases apart: a directory was asked for and entered, asked for but not entered (the
// one asked for is then named as well), or none was asked for. directoryChanged counts only when
// one was asked for.
Wording Directory(const CommandStory& command) {
    Wording section = SectionName(command.sectionInUse);
    if (!command.directoryAsked.empty() && command.directoryChanged) {
        return Wording(kExplainDirectoryChanged, {command.directory, section});
    }
    if (!command.directoryAsked.empty()) {
        return Wording(kExplainDirectoryChangeFails,
                       {command.directory, section, command.directoryAsked});
    }
    return Wording(kExplainDirectoryStarting, {command.directory});
}

Wording ShowState(const CommandStory& command) {
    bool noMeaning = StartsWithArgumentVector();
    std::string state = std::to_string(command.showState);
    // Must be tested before the masking below, which would turn -1 into 65535.
    if (command.showState == -1) {
        return Wording(noMeaning ? kExplainShowStateInheritedNoMeaning : kExplainShowStateInherited,
                       {state});
    }
    // Only the low 16 bits choose the name, while the number is shown whole: 65539 is printed as
    // 65539 with the name looked up for 3. A state without a name gives null and gets a wording of
    // its own.
    const char* name = ShowStateName(command.showState & 0xFFFF);
    return Wording(noMeaning ? kExplainShowStateNoMeaning : kExplainShowState,
                   {state, name != nullptr ? Wording(name) : Wording(kExplainNoShowState)});
}

Wording Program(const ProgramSearch& search) {
    if (!search.found) {
        return Wording(kExplainProgramFails, {search.name, search.failure});
    }
    if (!search.standIn.empty()) {
        return Wording(kExplainProgramStandIn, {search.name, search.program});
    }
    if (!search.interpreter.empty()) {
        return Wording(kExplainProgramInterpreter, {search.program, search.interpreter});
    }
    return Wording(kExplainProgram, {search.program});
}

CheckTextId AnswerText(MessageAnswer answer) {
    switch (answer) {
        case kAnswerOk:
            return kExplainAnswerOk;
        case kAnswerCancel:
            return kExplainAnswerCancel;
        case kAnswerYes:
            return kExplainAnswerYes;
        // Every answer not listed above is told as no.
        default:
            return kExplainAnswerNo;
    }
}

// Failures are told first, whatever the count. Singular or plural follows the count of commands,
// not of failures: 3 commands with 1 failing take the plural wording with "3" and "1".
Wording Summary(size_t count, int failing) {
    std::string commands = std::to_string(count);
    if (failing > 0) {
        return Wording(count == 1 ? kExplainOneCommandFailing : kExplainCommandsFailing,
                       {commands, std::to_string(failing)});
    }
    if (count == 0) {
        return kExplainNoCommands;
    }
    return Wording(count == 1 ? kExplainOneCommandStarts : kExplainCommandsStart, {commands});
}

}  // namespace

void WriteHeaderText(const Explanation& explanation, std::string* out) {
    Line(out, "", Wording(kExplainSettings, {explanation.settingsPath}));
    const Recording& recording = *explanation.recording;
    if (recording.formShown > 0) {
        // The interval last set, which the splash keeps.
        const uint32_t interval =
            recording.timerIntervals.empty() ? 0 : recording.timerIntervals.back();
        Line(out, "", Wording(kExplainSplashShown, {std::to_string(interval)}));
    } else {
        Line(out, "", kExplainSplashNotShown);
    }
}

void WriteFileText(const FileStory& file, MaskVisits* visits, std::string* out) {
    Line(out, "", Wording(kExplainFile, {std::to_string(file.number), file.path}));
    if (!file.testedName.empty()) {
        Line(out, "  ", Wording(kExplainTestedAs, {file.testedName}));
    }
    // The file must still hold its history here: once released, its nodes and visits may be reused
    // for other files. VisitsOf gives the visits from the first on, the order in which the masks
    // were met.
    for (int visit : VisitsOf(*visits, file.history)) {
        *out += VisitText(visits, visit);
    }
    if (!file.patternsEnd.empty()) {
        Line(out, "  ", Wording(kExplainPatternsEnd, {SectionName(file.patternsEnd)}));
    }
    // Tested before takenBy, since a file not passed on also names the section that took it but
    // has no entry or command to tell.
    if (file.notPassedOn) {
        Line(out, "  ", Wording(kExplainNotPassedOn, {SectionName(file.takenBy)}));
    } else if (!file.takenBy.empty()) {
        Line(out, "  ", Wording(kExplainTakenBy, {SectionName(file.takenBy), file.entry,
                                                  std::to_string(file.command)}));
    } else {
        Line(out, "  ", kExplainTakenByNone);
    }
}

void WriteStepsHeadingText(std::string* out) { Line(out, "", kExplainSteps); }

void WriteCommandText(const CommandStory& command, std::string* out) {
    std::string number = std::to_string(command.number);
    // Both must be empty for the editor's command. One with files but no section name is told as a
    // command for files, with SectionName's wording for the empty name.
    if (command.takenBy.empty() && command.files.empty()) {
        Line(out, "", Wording(kExplainCommandEditor, {number}));
    } else {
        Line(out, "", Wording(command.files.size() == 1 ? kExplainCommandOneFile
                                                        : kExplainCommandFiles,
                              {number, Numbers(command.files), SectionName(command.takenBy)}));
    }
    // The section whose template is used may differ from the one that took the files: a pattern
    // with an empty template uses [Default]'s. So this goes by sectionInUse, not takenBy.
    if (command.sectionInUse == kSectionEditor) {
        Line(out, "  ", Wording(kExplainEditorTemplate, {command.commandTemplate}));
    } else {
        Line(out, "  ", Wording(kExplainTemplate,
                                {command.commandTemplate, SectionName(command.sectionInUse)}));
    }
    Line(out, "  ", Wording(kExplainCommandLine, {command.commandLine}));
    if (StartsWithArgumentVector()) {
        // One line for each run of the program.
        std::vector<std::vector<std::string>> runs = {command.argv};
        // The first run's arguments come first, then those of the later runs in their order.
        runs.insert(runs.end(), command.laterArgv.begin(), command.laterArgv.end());
        for (const std::vector<std::string>& run : runs) {
            std::string argv;
            for (size_t i = 0; i < run.size(); ++i) {
                // Quoting each argument shows where it ends: prog and a b are written as "prog",
                // "a b".
                argv += (i > 0 ? ", " : "") + Quoted(run[i]);
            }
            Line(out, "  ", Wording(kExplainArgv, {argv}));
        }
    }
    Line(out, "  ", Program(command.search));
    if (command.search.waitsAtTerminal) {
        Line(out, "  ", Wording(kExplainWaitsAtTerminal));
    }
    Line(out, "  ", Directory(command));
    Line(out, "  ", ShowState(command));
}

void WriteMessageText(const Recorded& message, std::string* out) {
    Line(out, "", Wording(kExplainMessage, {message.caption}));
    // The pieces are joined before the text is cut into lines, as one line may run over several
    // pieces.
    std::string text;
    for (const RecordedPiece& piece : message.pieces) {
        AppendOutputText(&text, piece.bytes.c_str(), piece.kind);
    }
    size_t start = 0;
    // With <= an empty text still gives one line, and so does the end after a last newline: "a\n"
    // is written as "a" and an empty line. Without a newline left, end is the size, so start
    // passes it and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Drops the return of a CR LF line end, which would otherwise reach the output; just one
        // is taken from each line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        *out += "  | " + line + "\n";
        start = end + 1;
    }
    Line(out, "  ", Wording(kExplainAnswer, {AnswerText(message.answer)}));
}

void WriteEndText(const Explanation& explanation, std::string* out) {
    // The summary follows even when the run stops early, so this line comes in addition to it.
    if (!explanation.stagesRan) {
        Line(out, "", kExplainStopsHere);
    }
    Line(out, "", Summary(static_cast<size_t>(explanation.commands), explanation.failingStarts));
}
