// Commands: each used pattern's, the default stage's and the editor's command
// is built by the real launcher on the recording platform, for two made-up
// files in the settings' folder, and the program its start would look for is
// checked; a program that changes with the file (a template that begins with
// "$P") is left alone. Templates, working directories and show states are
// checked key by key, in every section that has them.
#include <cstdio>
#include <map>
#include <vector>

#include "check/check_system.h"
#include "check/findings/finders.h"
#include "check/findings/known_names.h"
#include "check/recording/recording.h"
#include "check/show_states.h"
#include "dispatch/command_template.h"
#include "dispatch/launcher.h"
#include "dispatch/stages.h"
#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/file_name_start.h"

namespace {

// A key that is missing and one that is set to nothing both come back as an empty string. Callers
// that must tell them apart ask FindKey as well.
std::string Read(const CheckContext& context, const std::string& section, const char* key) {
    char value[kTextBufferSize];
    ReadProfileText(section.c_str(), key, "", value, sizeof(value), context.settingsPath.c_str());
    return value;
}

// The command the launcher would build and start for section and list.
struct Built {
    bool built;  // false: no command (the usage notice instead)
    // false: the command never comes to its start (its working directory
    // cannot be entered: the directory's own finding tells)
    bool reachesStart;
    std::string sectionInUse;
    std::string commandTemplate;
    ProgramSearch search;
};

Built Build(const CheckContext& context, const std::string& section, const std::string& list) {
    ResetRecording(context.pondelPath.c_str(), context.startingDirectory);
    LaunchCommand(nullptr, context.pondelPath.c_str(), context.settingsPath.c_str(),
                  section.c_str(), list.c_str());
    Built built{false, false, "", "", ProgramSearch()};
    for (const Recorded& event : TheRecording().events) {
        if (event.kind == kRecordedCommand && !built.built) {
            built.built = true;
            built.sectionInUse = event.section;
            built.commandTemplate = event.commandTemplate;
        } else if (event.kind == kRecordedStart) {
            built.reachesStart = true;
            built.search = event.search;
            break;
        }
    }
    return built;
}

// The folder keeps its trailing separator, since the cut is made where the file name starts. The
// quotes hold a folder with blanks together as one name: "/home/u/my set/pondel.ini" gives
// "/home/u/my set/pondel-check-a.txt" in quotes.
std::string SampleList(const CheckContext& context, const char* name) {
    std::string folder =
        context.settingsPath.substr(0, FileNameStart(context.settingsPath.c_str()));
    return "\"" + folder + name + "\"";
}

// The commands built so far, by what the launcher builds them from: the
// sample file, and the section's template and ExecPath (none for a section
// whose template is empty: the launcher takes [Default]'s, the same for
// every such section). Many sections share a template, whose program is then
// looked up once.
typedef std::map<std::vector<std::string>, Built> BuiltCommands;

Built BuildFor(const CheckContext& context, const std::string& section, const char* sample,
               BuiltCommands* commands) {
    const std::string commandTemplate = Read(context, section, kKeyExecProg);
    const std::vector<std::string> from =
        commandTemplate.empty()
            ? std::vector<std::string>{sample}
            : std::vector<std::string>{sample, commandTemplate,
                                       Read(context, section, kKeyExecPath)};
    const auto known = commands->find(from);
    if (known == commands->end()) {
        return commands->emplace(from, Build(context, section, SampleList(context, sample)))
            .first->second;
    }
    Built built = known->second;
    if (!commandTemplate.empty()) {
        built.sectionInUse = section;
    }
    return built;
}

void FindProgram(const CheckContext& context, const std::string& section,
                 BuiltCommands* commands, Findings* findings) {
    const char kSample[] = "pondel-check-a.txt";
    Built a = BuildFor(context, section, kSample, commands);
    if (!a.built || !a.reachesStart) {
        return;
    }
    // Only a program whose name holds the file's can change with the file: the
    // list must reach the command's first token. A second file tells.
    if (a.search.name.find(kSample) != std::string::npos &&
        a.search.name != BuildFor(context, section, "pondel-check-b.txt", commands).search.name) {
        return;
    }
    const std::string& inUse = a.sectionInUse;
    if (a.search.found) {
        const std::string& program = a.search.unquotedWithBlanks;
        if (!program.empty()) {
            std::string first = program.substr(0, program.find_first_of(" \t"));
            if (first.find('.', FileNameStart(first.c_str())) == std::string::npos) {
                first += ".exe";
            }
            AddFinding(findings, LineOf(context.lines, inUse, kKeyExecProg), kError,
                       "unquoted-program-path", inUse, kKeyExecProg,
                       Wording(kReasonUnquotedProgramPath, {program, first}));
        }
        return;
    }
    const KeyLine* key = FindKey(context.lines, inUse, kKeyExecProg);
    Wording reason = key != nullptr
                         ? Wording(kReasonProgramNotFound, {a.search.name, a.search.failure})
                         : Wording(kReasonBuiltInProgramNotFound,
                                   {inUse, a.search.name, a.commandTemplate, a.search.failure});
    AddFinding(findings, LineOf(context.lines, inUse, kKeyExecProg), kError, "program-not-found",
               inUse, kKeyExecProg, reason);
}

void FindEditorProgram(const CheckContext& context, Findings* findings) {
    Built editor = Build(context, "", "");
    if (!editor.built || !editor.reachesStart || editor.search.found) {
        return;
    }
    AddFinding(findings, LineOf(context.lines, kSectionProgram, kKeyIniEdit), kError,
               "program-not-found", kSectionProgram, kKeyIniEdit,
               Wording(kReasonEditorNotFound, {editor.search.name, editor.search.failure}));
}

// ExecPath and ExecState of a pattern whose ExecProg is empty: [Default] is
// the section in use, so they are never read.
void FindUnreadCommandKeys(const CheckContext& context, const std::string& section,
                           Findings* findings) {
    if (!Read(context, section, kKeyExecProg).empty()) {
        return;
    }
    for (const char* key : {kKeyExecPath, kKeyExecState}) {
        const KeyLine* line = FindKey(context.lines, section, key);
        if (line != nullptr) {
            AddFinding(findings, line->line, kWarning, "unread-key", section, key,
                       Wording(kReasonUnreadCommandKey, {key, section}));
        }
    }
}

void FindTemplate(const CheckContext& context, const std::string& section, SectionKind kind,
                  Findings* findings) {
    const KeyLine* key = FindKey(context.lines, section, kKeyExecProg);
    if (key == nullptr) {
        return;
    }
    std::string value = Read(context, section, kKeyExecProg);
    if (value.empty()) {
        if (kind == kDefaultSection) {
            AddFinding(findings, key->line, kWarning, "empty-default-template", section,
                       kKeyExecProg, kReasonEmptyDefaultTemplate);
        }
        return;
    }
    long at = FindPlaceholder(value.c_str());
    size_t written = value.find("$P");
    if (at < 0 && written != std::string::npos) {
        AddFinding(findings, key->line, kWarning, "hidden-placeholder", section,
                   kKeyExecProg,
                   written > 0 && value[written - 1] == '\\' ? kReasonPlaceholderAfterBackslash
                                                              : kReasonPlaceholderInCharacter);
    } else if (at < 0) {
        AddFinding(findings, key->line, kWarning, "no-placeholder", section, kKeyExecProg,
                   value.find("$p") != std::string::npos ? kReasonNoPlaceholderSmallP
                                                         : kReasonNoPlaceholder);
    } else if (FindPlaceholder(value.c_str() + at + 2) >= 0) {
        AddFinding(findings, key->line, kWarning, "extra-placeholder", section,
                   kKeyExecProg, kReasonExtraPlaceholder);
    }
}

void FindWorkingDirectory(const CheckContext& context, const std::string& section,
                          Findings* findings) {
    const KeyLine* key = FindKey(context.lines, section, kKeyExecPath);
    std::string value = Read(context, section, kKeyExecPath);
    if (key == nullptr || value.empty()) {
        return;
    }
    if (value[0] == '$' && value[1] == 'P') {
        if (value.size() > 2) {
            AddFinding(findings, key->line, kWarning, "exec-path-suffix", section,
                       kKeyExecPath, kReasonExecPathSuffix);
        }
        return;
    }
    std::string reached;
    if (!IsAbsolutePath(value.c_str())) {
        AddFinding(findings, key->line, kWarning, "relative-exec-path", section,
                   kKeyExecPath, Wording(kReasonRelativeExecPath, {value}));
    } else if (!DirectoryChange(context.startingDirectory, value.c_str(), &reached)) {
        AddFinding(findings, key->line, kError, "directory-missing", section, kKeyExecPath,
                   Wording(kReasonDirectoryMissing, {value}));
    }
}

void FindShowState(const CheckContext& context, const std::string& section,
                   Findings* findings) {
    const KeyLine* key = FindKey(context.lines, section, kKeyExecState);
    if (key == nullptr) {
        return;
    }
    int32_t state = ReadProfileInt(section.c_str(), kKeyExecState, -1,
                                   context.settingsPath.c_str());
    if (state == -1 || ShowStateName(state) != nullptr) {
        return;
    }
    int32_t low = state & 0xFFFF;
    Wording reason =
        ShowStateName(low) != nullptr
            ? Wording(kReasonShowStateLowBits,
                      {std::to_string(state), std::to_string(low), ShowStateName(low)})
            : Wording(kReasonShowStateRange, {std::to_string(state)});
    AddFinding(findings, key->line, kWarning, "show-state-range", section, kKeyExecState,
               reason);
}

}  // namespace

void FindCommandFaults(const CheckContext& context, Findings* findings) {
    const std::vector<SectionLines>& sections = context.lines.sections;
    for (size_t s = 0; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        const std::string name(NameOf(context.lines, section));
        int number = 0;
        SectionKind kind = SectionKindOf(name, &number);
        if (section.firstOfName != s || kind == kUnknownSection || kind == kProgramSection) {
            continue;
        }
        if (kind != kEditorSection) {
            FindTemplate(context, name, kind, findings);
        }
        FindWorkingDirectory(context, name, findings);
        FindShowState(context, name, findings);
        if (kind == kPatternSection && number < context.patternsEnd) {
            FindUnreadCommandKeys(context, name, findings);
        }
    }
    BuiltCommands commands;
    char pattern[kSectionNameSize];
    for (int number = 1; number < context.patternsEnd; ++number) {
        std::snprintf(pattern, sizeof(pattern), kPatternSectionFormat, number);
        FindProgram(context, pattern, &commands, findings);
    }
    FindProgram(context, "", &commands, findings);
    if (!Read(context, kSectionProgram, kKeyIniEdit).empty()) {
        FindEditorProgram(context, findings);
    }
}
