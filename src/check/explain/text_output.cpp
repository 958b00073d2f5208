// The explanation as text: each file with the masks it met and the list that
// took it, then the steps of the run (commands and messages) in their order.
#include "check/check_system.h"
#include "check/explain/output.h"
#include "check/program_search.h"
#include "check/show_states.h"
#include "platform/platform.h"
#include "settings/settings_names.h"

namespace {

void Put(std::string* out, const std::string& systemText) {
    AppendOutputText(out, systemText.c_str(), kSystemText);
}

// "[Name]", or what the empty section name stands for.
std::string SectionName(const std::string& section) {
    return section.empty() ? std::string("the lines before the first section")
                           : "[" + section + "]";
}

void WriteFile(const FileStory& file, std::string* out) {
    *out += "file " + std::to_string(file.argument) + ": ";
    Put(out, file.path + "\n");
    if (!file.testedName.empty()) {
        *out += "  tested as ";
        Put(out, file.testedName + "\n");
    }
    for (const MaskTest& test : file.tests) {
        *out += "  ";
        if (test.result < 0) {
            Put(out, SectionName(test.section) + " " + test.key + " is not set: the masks end\n");
            continue;
        }
        Put(out, SectionName(test.section) + " " + test.key + "=" + test.mask);
        *out += test.result == 0 ? ": match\n" : ": no match\n";
    }
    if (!file.patternsEnd.empty()) {
        Put(out, "  " + SectionName(file.patternsEnd) + " has no MaskStr1: the patterns end\n");
    }
    if (file.notPassedOn) {
        Put(out, "  not passed on by " + SectionName(file.takenBy) +
                     ": it cannot be written as one argument of a command (its message tells "
                     "why)\n");
    } else if (!file.takenBy.empty()) {
        Put(out, "  taken by " + SectionName(file.takenBy) + ", entry " + file.entry +
                     ", command " + std::to_string(file.command) + "\n");
    } else {
        *out += "  taken by no command\n";
    }
    if (!file.changedBefore.empty() && !IsAbsolutePath(file.path.c_str())) {
        Put(out, "  note: Pondel looks this path up from " + file.changedBefore +
                     ", where an earlier command's ExecPath left it\n");
    }
}

std::string Files(const std::vector<int>& files) {
    std::string text = files.size() == 1 ? "file " : "files ";
    for (size_t i = 0; i < files.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(files[i]);
    }
    return text;
}

std::string TemplateSource(const CommandStory& command) {
    if (command.sectionInUse == kSectionEditor) {
        return "IniEdit of [Pondel]";
    }
    return "ExecProg of " + SectionName(command.sectionInUse);
}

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

void WriteDirectory(const Explanation& explanation, const CommandStory& command,
                    std::string* out) {
    std::string why;
    std::string source = "ExecPath of " + SectionName(command.sectionInUse);
    if (!command.directoryAsked.empty() && command.directoryChanged) {
        why = source + " changes to it";
    } else if (!command.directoryAsked.empty()) {
        why = source + " asks for " + command.directoryAsked + ": that change would fail";
    } else if (command.directory == explanation.startingDirectory) {
        why = "where Pondel starts";
    } else {
        why = "where an earlier command's ExecPath left it";
    }
    Put(out, "  directory: " + command.directory + " (" + why + ")\n");
}

void WriteShowState(const CommandStory& command, std::string* out) {
    *out += "  show state: " + std::to_string(command.showState);
    if (command.showState == -1) {
        *out += " (as Pondel itself was started)";
    } else {
        int32_t low = command.showState & 0xFFFF;
        const char* name = ShowStateName(low);
        *out += std::string(" (") + (name != nullptr ? name : "no show state") + ")";
    }
    if (StartsWithArgumentVector()) {
        *out += "; no meaning on this system";
    }
    *out += "\n";
}

void WriteCommand(const Explanation& explanation, const CommandStory& command,
                  std::string* out) {
    *out += "command " + std::to_string(command.number) + ": ";
    if (command.takenBy.empty() && command.files.empty()) {
        *out += "the settings editor\n";
    } else {
        Put(out, Files(command.files) + ", taken by " + SectionName(command.takenBy) + "\n");
    }
    Put(out, "  template: " + command.commandTemplate + " (" + TemplateSource(command) + ")\n");
    Put(out, "  command line: " + command.commandLine + "\n");
    if (StartsWithArgumentVector()) {
        std::string argv = "  argv: [";
        for (size_t i = 0; i < command.argv.size(); ++i) {
            argv += (i > 0 ? ", " : "") + Quoted(command.argv[i]);
        }
        Put(out, argv + "]\n");
    }
    const ProgramSearch& search = command.search;
    if (!search.found) {
        Put(out, "  program: " + search.name + ": the start would fail: " + search.failure + "\n");
    } else if (!search.standIn.empty()) {
        Put(out, "  program: " + search.name + " is not found; " + search.program +
                     " stands in\n");
    } else if (!search.interpreter.empty()) {
        Put(out, "  program: " + search.program + ", run by " + search.interpreter + "\n");
    } else {
        Put(out, "  program: " + search.program + "\n");
    }
    WriteDirectory(explanation, command, out);
    WriteShowState(command, out);
}

void WriteMessage(const Recorded& message, std::string* out) {
    *out += "message: ";
    Put(out, message.caption + "\n");
    std::string text;
    for (const RecordedPiece& piece : message.pieces) {
        AppendOutputText(&text, piece.bytes.c_str(), piece.kind);
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        *out += "  | " + line + "\n";
        start = end + 1;
    }
    *out += std::string("  answer: ") + AnswerWord(message.answer) + " (as Escape answers it)\n";
}

}  // namespace

void WriteExplanationText(const Explanation& explanation, std::string* out) {
    Put(out, "settings: " + explanation.settingsPath + "\n");
    if (explanation.splashShown) {
        *out += "splash: shown; the end timer ticks every " +
                std::to_string(explanation.timerInterval) + " ms\n";
    } else {
        *out += "splash: not shown\n";
    }
    for (const FileStory& file : explanation.files) {
        WriteFile(file, out);
    }
    *out += "steps, in the order Pondel takes them:\n";
    for (const Step& step : explanation.steps) {
        if (step.isCommand) {
            WriteCommand(explanation, explanation.commands[step.index], out);
        } else {
            WriteMessage(explanation.messages[step.index], out);
        }
    }
    if (!explanation.stagesRan) {
        *out += "Pondel would stop here: no pattern and no command is tried\n";
    }
    int failing = FailingStarts(explanation);
    size_t count = explanation.commands.size();
    *out += std::to_string(count) + (count == 1 ? " command" : " commands");
    if (failing == 0) {
        *out += count == 0 ? "\n" : ", every one would start\n";
    } else {
        *out += ", " + std::to_string(failing) + " would not start\n";
    }
}

int FailingStarts(const Explanation& explanation) {
    int failing = 0;
    for (const CommandStory& command : explanation.commands) {
        failing += command.search.found ? 0 : 1;
    }
    return failing;
}

const char* AnswerWord(MessageAnswer answer) {
    switch (answer) {
        case kAnswerOk:
            return "OK";
        case kAnswerCancel:
            return "Cancel";
        case kAnswerYes:
            return "Yes";
        default:
            return "No";
    }
}
