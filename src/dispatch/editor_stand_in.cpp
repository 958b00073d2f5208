// The editor that stands in for notepad.exe (editor_stand_in.h). A stand-in
// is a command in words and the files of the command line it stands in for;
// its runs' command lines are those words, each written so that it reads
// back as one argument (the first as the program token).
#include "dispatch/editor_stand_in.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/desktop_exec.h"
#include "text/file_name_start.h"
#include "text/growing_text.h"
#include "text/windows_command_line.h"

namespace {

const char kPondelName[] = "pondel";
const char kPondelEntry[] = "pondel.desktop";
const char kEnvName[] = "env";
const char kSensibleEditor[] = "sensible-editor";
const char kDebianEditor[] = "editor";
const char kOpener[] = "xdg-open";
const char kDesktopEditors[] = "the desktop's applications for text files";
const char kTerminalEditors[] = "$VISUAL, $EDITOR, sensible-editor, editor, xdg-open";
const char kEditorsWithoutTerminal[] = "$VISUAL, $EDITOR, xdg-open";

// A terminal emulator and the option after which the rest of its command
// line is the command it runs, word by word; desktop: the desktop it is the
// own terminal of (as XDG_CURRENT_DESKTOP names it), null for one of any.
struct TerminalEmulator {
    const char* name;
    const char* option;
    const char* desktop;
};

// Debian's choice first (its policy has every x-terminal-emulator take -e
// so), then the desktops' own, then the X terminal.
const TerminalEmulator kDebianTerminal = {"x-terminal-emulator", "-e", nullptr};
const TerminalEmulator kDesktopTerminals[] = {
    {"gnome-terminal", "--", "GNOME"},  {"gnome-terminal", "--", "Unity"},
    {"gnome-terminal", "--", "X-Cinnamon"}, {"konsole", "-e", "KDE"},
    {"xfce4-terminal", "-x", "XFCE"},   {"mate-terminal", "-x", "MATE"},
};
const TerminalEmulator kXTerminal = {"xterm", "-e", nullptr};

// Texts laid one after another, each NUL-terminated.
struct TextList {
    GrowingText text;
    int count;
};

void AddToList(TextList* list, const char* bytes, size_t length) {
    AppendGrowingBytes(&list->text, bytes, length);
    AppendGrowingByte(&list->text, '\0');
    ++list->count;
}

// A table of the list's texts and a null, in memory to release with free();
// null when the memory cannot be had. The list must not grow after it.
char** ListTable(const TextList& list) {
    if (list.text.failed) {
        return nullptr;
    }
    char** table =
        static_cast<char**>(std::malloc((static_cast<size_t>(list.count) + 1) * sizeof(char*)));
    if (table == nullptr) {
        return nullptr;
    }
    char* text = list.text.bytes;
    for (int i = 0; i < list.count; ++i) {
        table[i] = text;
        text += std::strlen(text) + 1;
    }
    table[list.count] = nullptr;
    return table;
}

// The words of text, split at blanks ($VISUAL, $EDITOR).
TextList SplitAtBlanks(const char* text) {
    TextList words = {kEmptyGrowingText, 0};
    for (const char* p = SkipBlanks(text); *p != '\0'; p = SkipBlanks(p)) {
        size_t length = 0;
        while (p[length] != '\0' && !IsBlank(p[length])) {
            ++length;
        }
        AddToList(&words, p, length);
        p += length;
    }
    return words;
}

int CountOf(char* const* words) {
    int count = 0;
    while (words[count] != nullptr) {
        ++count;
    }
    return count;
}

bool HasName(const char* path, const char* name) {
    return EqualsIgnoringAsciiCase(path + FileNameStart(path), name);
}

// Where env's own words end in words (words[0] is env): the index of the
// program it runs, passing over its settings of variables (NAME=value) and
// the options that change only the environment; -1 when it runs none or an
// option may change which one (a folder, a split string).
int EnvProgramIndex(char* const* words, int count) {
    for (int i = 1; i < count; ++i) {
        const char* word = words[i];
        if (std::strcmp(word, "--") == 0) {
            return i + 1 < count ? i + 1 : -1;
        }
        if (std::strcmp(word, "-i") == 0 || std::strcmp(word, "-") == 0 ||
            std::strcmp(word, "--ignore-environment") == 0 ||
            std::strncmp(word, "--unset=", 8) == 0 ||
            (std::strncmp(word, "-u", 2) == 0 && word[2] != '\0')) {
            continue;
        }
        if (std::strcmp(word, "-u") == 0 || std::strcmp(word, "--unset") == 0) {
            ++i;
            continue;
        }
        if (word[0] == '-') {
            return -1;
        }
        if (std::strchr(word, '=') == nullptr) {
            return i;
        }
    }
    return -1;
}

enum NamedProgram { kNamesNoProgram, kNamesPondel, kNamesOtherProgram };

// What the command of words (count of them) runs: its program found into
// program, seen through env to the program env runs. Pondel by its name, or
// as the same file or a copy of Pondel's own.
NamedProgram ProgramOf(const ProgramFacts& facts, char* const* words, int count, char* program) {
    if (count == 0 || FindProgram(facts, words[0], program) != kProgramFound) {
        return kNamesNoProgram;
    }
    if (HasName(words[0], kPondelName) || HasName(program, kPondelName) ||
        (facts.ownProgram != nullptr && facts.ownProgram[0] != '\0' &&
         facts.sameProgram(program, facts.ownProgram))) {
        return kNamesPondel;
    }
    if (std::strcmp(words[0] + FileNameStart(words[0]), kEnvName) != 0) {
        return kNamesOtherProgram;
    }
    const int at = EnvProgramIndex(words, count);
    if (at < 0) {
        return kNamesNoProgram;
    }
    char inner[kProgramPathSize];
    return ProgramOf(facts, words + at, count - at, inner);
}

// Appends the command line of one run to lines: words (count of them), the
// first as the program token, and a NUL. false when a word has no writing
// that reads back as itself.
bool AppendRunLine(GrowingText* lines, const char* const* words, int count) {
    for (int i = 0; i < count; ++i) {
        const size_t size = 2 * std::strlen(words[i]) + 4;
        char* written = static_cast<char*>(std::malloc(size));
        if (written == nullptr) {
            return false;
        }
        written[0] = '\0';
        const QuoteResult result = i == 0 ? AppendProgramToken(written, size, words[i])
                                          : AppendArgument(written, size, words[i]);
        if (result == kQuoted) {
            if (i > 0) {
                AppendGrowingByte(lines, ' ');
            }
            AppendGrowingText(lines, written);
        }
        std::free(written);
        if (result != kQuoted) {
            return false;
        }
    }
    AppendGrowingByte(lines, '\0');
    return !lines->failed;
}

// A stand-in being put together: its name, then its runs' lines, in
// choice->standInText.
struct StandIn {
    ProgramChoice* choice;
    int runs;
};

StandIn BeginStandIn(ProgramChoice* choice, const char* standIn) {
    ReleaseGrowingText(&choice->standInText);
    AppendGrowingText(&choice->standInText, standIn);
    AppendGrowingByte(&choice->standInText, '\0');
    return {choice, 0};
}

bool AddRun(StandIn* standIn, const char* const* words, int count) {
    ++standIn->runs;
    return AppendRunLine(&standIn->choice->standInText, words, count);
}

// Makes the stand-in the choice's start of program: its runs' command lines
// (ChooseProgram reads each into its argument vector) and whether they wait
// at the terminal.
bool FinishStandIn(const StandIn& standIn, const char* program, bool waits) {
    ProgramChoice* choice = standIn.choice;
    if (choice->standInText.failed || !CopyText(choice->program, sizeof(choice->program), program)) {
        ReleaseGrowingText(&choice->standInText);
        return false;
    }
    const char* name = choice->standInText.bytes;
    choice->account.found = kProgramFound;
    choice->account.standIn = name;
    choice->runLines = name + std::strlen(name) + 1;
    choice->start.runs = standIn.runs;
    choice->start.waitsAtTerminal = waits;
    return true;
}

// The desktop's terminal emulator for a command that runs in a terminal:
// true and its program.
bool FindTerminal(const ProgramFacts& facts, const char* desktops, TerminalEmulator* found,
                  char* program) {
    auto usable = [&](const TerminalEmulator& terminal) {
        char* const words[] = {const_cast<char*>(terminal.name)};
        if (ProgramOf(facts, words, 1, program) != kNamesOtherProgram) {
            return false;
        }
        *found = terminal;
        return true;
    };
    if (usable(kDebianTerminal)) {
        return true;
    }
    for (const char* d = desktops; d != nullptr && *d != '\0';) {
        const char* end = std::strchr(d, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - d) : std::strlen(d);
        for (const TerminalEmulator& terminal : kDesktopTerminals) {
            if (std::strlen(terminal.desktop) == length &&
                EqualBytesIgnoringAsciiCase(d, terminal.desktop, length) && usable(terminal)) {
                return true;
            }
        }
        d = end != nullptr ? end + 1 : nullptr;
    }
    return usable(kXTerminal);
}

// Starts the desktop application's command with the files (absolute paths)
// in choice when it can start: true then.
bool TryApplication(const DesktopApplication& application, const char* desktops,
                    char* const* files, int fileCount, const ProgramFacts& facts,
                    ProgramChoice* choice) {
    const ExecEntry entry = {application.exec, application.name, application.icon,
                             application.entryPath};
    ExecRuns runs;
    if (!ReadDesktopExec(entry, files, fileCount, &runs)) {
        return false;
    }
    char* const* first = ExecRunArguments(runs, 0);
    const int count = CountOf(first);
    char program[kProgramPathSize];
    TerminalEmulator terminal = kXTerminal;
    char terminalProgram[kProgramPathSize];
    bool chosen = ProgramOf(facts, first, count, program) == kNamesOtherProgram &&
                  (!application.terminal ||
                   FindTerminal(facts, desktops, &terminal, terminalProgram));
    if (chosen) {
        StandIn standIn = BeginStandIn(choice, application.id);
        for (int run = 0; chosen && run < runs.count; ++run) {
            char* const* words = ExecRunArguments(runs, run);
            const int wordCount = CountOf(words);
            if (!application.terminal) {
                chosen = AddRun(&standIn, words, wordCount);
                continue;
            }
            // In the terminal, the program by the path it was found at, so
            // that the terminal runs the program looked up here.
            const char** inTerminal = static_cast<const char**>(
                std::malloc((static_cast<size_t>(wordCount) + 2) * sizeof(const char*)));
            chosen = inTerminal != nullptr;
            if (chosen) {
                inTerminal[0] = terminal.name;
                inTerminal[1] = terminal.option;
                inTerminal[2] = program;
                for (int w = 1; w < wordCount; ++w) {
                    inTerminal[w + 2] = words[w];
                }
                chosen = AddRun(&standIn, inTerminal, wordCount + 2);
            }
            std::free(inTerminal);
        }
        chosen = chosen && FinishStandIn(standIn, application.terminal ? terminalProgram : program,
                                         false);
        if (!chosen) {
            ReleaseGrowingText(&choice->standInText);
        }
    }
    ReleaseExecRuns(&runs);
    return chosen;
}

bool TryDesktopApplications(const EditorFacts& editors, char* const* names, int nameCount,
                            const ProgramFacts& facts, ProgramChoice* choice) {
    // The desktops hand applications absolute file names.
    TextList paths = {kEmptyGrowingText, 0};
    char* current = facts.currentDirectory();
    bool named = true;
    for (int i = 0; named && i < nameCount; ++i) {
        named = DesktopFilePath(current != nullptr ? current : "", names[i], &paths.text);
        AppendGrowingByte(&paths.text, '\0');
        ++paths.count;
    }
    std::free(current);
    char** files = named ? ListTable(paths) : nullptr;
    bool found = false;
    for (int i = 0; files != nullptr && !found && i < editors.applicationCount; ++i) {
        const DesktopApplication& application = editors.applications[i];
        found = std::strcmp(application.id, kPondelEntry) != 0 &&
                TryApplication(application, editors.desktops, files, nameCount, facts, choice);
    }
    std::free(files);
    ReleaseGrowingText(&paths.text);
    return found;
}

// Starts the command of words with the files, all of them in one run or one
// run per file, in choice when its program is found and is not Pondel: true
// then. *named gets what the command names.
bool TryEditor(char* const* words, int count, const char* standInName, char* const* files,
               int fileCount, bool eachFileAlone, bool waits, const ProgramFacts& facts,
               ProgramChoice* choice, NamedProgram* named) {
    char program[kProgramPathSize];
    *named = ProgramOf(facts, words, count, program);
    if (*named != kNamesOtherProgram) {
        return false;
    }
    const char** run = static_cast<const char**>(
        std::malloc((static_cast<size_t>(count) + static_cast<size_t>(fileCount) + 1) *
                    sizeof(const char*)));
    if (run == nullptr) {
        return false;
    }
    for (int w = 0; w < count; ++w) {
        run[w] = words[w];
    }
    StandIn standIn = BeginStandIn(choice, standInName);
    bool added = true;
    if (eachFileAlone && fileCount > 0) {
        for (int f = 0; added && f < fileCount; ++f) {
            run[count] = files[f];
            added = AddRun(&standIn, run, count + 1);
        }
    } else {
        for (int f = 0; f < fileCount; ++f) {
            run[count + f] = files[f];
        }
        added = AddRun(&standIn, run, count + fileCount);
    }
    std::free(run);
    if (!added) {
        ReleaseGrowingText(&choice->standInText);
        return false;
    }
    return FinishStandIn(standIn, program, waits);
}

// The editors of the terminal: a relative name goes as ./name, so that it
// is never read as an option.
bool TryTerminalEditors(const EditorFacts& editors, char* const* names, int nameCount,
                        const ProgramFacts& facts, ProgramChoice* choice) {
    TextList files = {kEmptyGrowingText, 0};
    for (int i = 0; i < nameCount; ++i) {
        const char* name = names[i];
        if (name[0] != '\0' && name[0] != '/') {
            AppendGrowingText(&files.text, "./");
        }
        AddToList(&files, name, std::strlen(name));
    }
    char** table = ListTable(files);
    const bool waits = editors.session == kTerminalSession;
    bool found = false;
    bool variableIsPondel = false;
    NamedProgram named = kNamesNoProgram;
    for (const char* variable : {editors.visual, editors.editor}) {
        if (table == nullptr || found || variable == nullptr) {
            continue;
        }
        named = kNamesNoProgram;
        TextList words = SplitAtBlanks(variable);
        char** wordTable = ListTable(words);
        found = wordTable != nullptr && words.count > 0 &&
                TryEditor(wordTable, words.count, variable, table, nameCount, false, waits, facts,
                          choice, &named);
        variableIsPondel = variableIsPondel || (wordTable != nullptr && named == kNamesPondel);
        std::free(wordTable);
        ReleaseGrowingText(&words.text);
    }
    // sensible-editor and editor are editors of the terminal; and
    // sensible-editor starts $VISUAL and $EDITOR again when it can.
    struct Fallback {
        const char* name;
        bool eachFileAlone;
        bool passedOver;
    };
    const Fallback fallbacks[] = {{kSensibleEditor, false, !waits || variableIsPondel},
                                  {kDebianEditor, false, !waits},
                                  {kOpener, true, false}};
    for (const Fallback& fallback : fallbacks) {
        char* const words[] = {const_cast<char*>(fallback.name), nullptr};
        found = found || (table != nullptr && !fallback.passedOver &&
                          TryEditor(words, 1, fallback.name, table, nameCount,
                                    fallback.eachFileAlone, waits, facts, choice, &named));
    }
    std::free(table);
    ReleaseGrowingText(&files.text);
    return found;
}

}  // namespace

void ChooseEditorStandIn(const char* commandLine, const ProgramFacts& facts,
                         ProgramChoice* choice) {
    EditorFacts editors;
    facts.editorFacts(&editors);
    WindowsArguments arguments;
    bool found = false;
    if (SplitWindowsArguments(commandLine, &arguments)) {
        char* const* names = arguments.values + (arguments.count > 0 ? 1 : 0);
        const int nameCount = arguments.count > 0 ? arguments.count - 1 : 0;
        found =
            editors.session == kDesktopSession
                ? TryDesktopApplications(editors, names, nameCount, facts, choice)
                : TryTerminalEditors(editors, names, nameCount, facts, choice);
        ReleaseWindowsArguments(&arguments);
    }
    std::free(editors.applications);
    if (found) {
        return;
    }
    choice->program[0] = '\0';
    choice->account.found = kProgramNotFound;
    choice->account.standIn = editors.session == kDesktopSession    ? kDesktopEditors
                              : editors.session == kTerminalSession ? kTerminalEditors
                                                                    : kEditorsWithoutTerminal;
}
