// The editor that stands in for notepad.exe (editor_stand_in.h). A stand-in
// is a command in words with a place for the files (a desktop application's
// command has its own, an editor variable's is its end); its command line is
// those words and the files of the command line it stands in for, each
// written so that it reads back as one argument.
#include "dispatch/editor_stand_in.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/desktop_exec.h"
#include "text/file_name_start.h"
#include "text/windows_command_line.h"

namespace {

const char kPondelName[] = "pondel";
const char kPondelEntry[] = "pondel.desktop";
const char kOpener[] = "xdg-open";
const char kDesktopEditors[] = "the desktop's applications for text files";
const char kTerminalEditors[] = "$VISUAL, $EDITOR, xdg-open";

// Words split at blanks, the files at their end ($VISUAL, $EDITOR).
bool SplitAtBlanks(const char* text, ExecCommand* out) {
    out->wordCount = 0;
    for (const char* p = text;;) {
        p = SkipBlanks(p);
        if (*p == '\0') {
            break;
        }
        size_t length = 0;
        while (p[length] != '\0' && !IsBlank(p[length])) {
            ++length;
        }
        if (out->wordCount == kMaxExecWords || length >= kExecWordSize) {
            return false;
        }
        std::memcpy(out->words[out->wordCount], p, length);
        out->words[out->wordCount][length] = '\0';
        ++out->wordCount;
        p += length;
    }
    out->filesAt = out->wordCount;
    return out->wordCount > 0;
}

// true when the command's program is Pondel: a stand-in must never be.
bool IsPondel(const ExecCommand& command) {
    const char* program = command.words[0];
    return std::strcmp(program + FileNameStart(program), kPondelName) == 0;
}

// The command line of command with the files of arguments (all but its
// first), into out. false when it does not fit.
bool StandInCommandLine(const ExecCommand& command, const WindowsArguments& arguments, char* out,
                        size_t size) {
    out[0] = '\0';
    bool first = true;
    auto put = [&](const char* word) {
        if (!first && !AppendText(out, size, " ")) {
            return false;
        }
        first = false;
        return AppendArgument(out, size, word) == kQuoted;
    };
    for (int i = 0; i <= command.wordCount; ++i) {
        if (i == command.filesAt) {
            for (int f = 1; f < arguments.count; ++f) {
                if (!put(arguments.values[f])) {
                    return false;
                }
            }
        }
        if (i < command.wordCount && !put(command.words[i])) {
            return false;
        }
    }
    return true;
}

// Starts command in choice when its program is found: true then.
bool TryStandIn(const ExecCommand& command, const char* standIn,
                const WindowsArguments& arguments, const ProgramFacts& facts,
                ProgramChoice* choice) {
    if (command.wordCount == 0 || command.filesAt < 0 || IsPondel(command) ||
        FindProgram(facts, command.words[0], choice->program) != kProgramFound ||
        !StandInCommandLine(command, arguments, choice->startLine, sizeof(choice->startLine))) {
        choice->program[0] = '\0';
        return false;
    }
    CopyText(choice->standIn, sizeof(choice->standIn), standIn);
    choice->start.found = kProgramFound;
    choice->start.standIn = choice->standIn;
    choice->start.commandLine = choice->startLine;
    return true;
}

bool TryEditors(const EditorFacts& editors, const WindowsArguments& arguments,
                const ProgramFacts& facts, ProgramChoice* choice) {
    ExecCommand command;
    if (editors.session == kDesktopSession) {
        for (int i = 0; i < editors.applicationCount; ++i) {
            const DesktopApplication& application = editors.applications[i];
            if (std::strcmp(application.id, kPondelEntry) != 0 &&
                ReadDesktopExec(application.exec, &command) &&
                TryStandIn(command, application.id, arguments, facts, choice)) {
                return true;
            }
        }
        return false;
    }
    for (const char* editor : {editors.visual, editors.editor}) {
        if (editor != nullptr && SplitAtBlanks(editor, &command) &&
            TryStandIn(command, editor, arguments, facts, choice)) {
            return true;
        }
    }
    return SplitAtBlanks(kOpener, &command) && TryStandIn(command, kOpener, arguments, facts, choice);
}

}  // namespace

void ChooseEditorStandIn(const char* commandLine, const ProgramFacts& facts,
                         ProgramChoice* choice) {
    EditorFacts editors;
    facts.editorFacts(&editors);
    WindowsArguments arguments;
    bool found = false;
    if (SplitWindowsArguments(commandLine, &arguments)) {
        found = TryEditors(editors, arguments, facts, choice);
        ReleaseWindowsArguments(&arguments);
    }
    std::free(editors.applications);
    if (found) {
        return;
    }
    choice->start.found = kProgramNotFound;
    choice->start.standIn =
        editors.session == kDesktopSession ? kDesktopEditors : kTerminalEditors;
}
