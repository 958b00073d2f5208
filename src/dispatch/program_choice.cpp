// The program choice of program_choice.h. Every scan walks with the lead-byte
// rule, so the second byte of a double-byte character is never taken for a
// separator, a blank or a quote.
#include "dispatch/program_choice.h"

#include "dispatch/editor_stand_in.h"

#include <cstdlib>
#include <cstring>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

namespace {

const char kEditorName[] = "notepad.exe";
// posix_spawnp's search path when PATH is not set.
const char kPosixDefaultSearchPath[] = "/bin:/usr/bin";
const char kSixteenBitSystemFolder[] = "\\System";
const char kInterpreterName[] = "\\cmd.exe";

bool IsWindows(const ProgramFacts& facts) { return facts.naming == kWindowsProgramNames; }

bool IsSeparator(const ProgramFacts& facts, char c) {
    return IsWindows(facts) ? IsWindowsSeparator(c) : c == '/';
}

// A drive-absolute path (C:\...) or a network one (\\server\...).
bool IsWindowsAbsolute(const char* path) {
    return (IsAsciiLetter(path[0]) && path[1] == ':' && IsWindowsSeparator(path[2])) ||
           (IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]));
}

bool IsAbsolute(const ProgramFacts& facts, const char* path) {
    return IsWindows(facts) ? IsWindowsAbsolute(path) : path[0] == '/';
}

// true when name names no folder: it is looked up, never read from where the
// program stands.
bool IsBareName(const ProgramFacts& facts, const char* name) {
    for (size_t i = 0; name[i] != '\0'; i += CharacterLength(name, i)) {
        if (IsSeparator(facts, name[i]) || (IsWindows(facts) && name[i] == ':')) {
            return false;
        }
    }
    return true;
}

bool EndsWithSeparator(const ProgramFacts& facts, const char* text) {
    bool ends = false;
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        ends = IsSeparator(facts, text[i]) && text[i + 1] == '\0';
    }
    return ends;
}

// folder, a separator unless it ends with one, and name, into out.
bool Join(const ProgramFacts& facts, const char* folder, const char* name, char* out,
          size_t size) {
    const char separator[] = {IsWindows(facts) ? '\\' : '/', '\0'};
    out[0] = '\0';
    return AppendText(out, size, folder) &&
           (EndsWithSeparator(facts, folder) || AppendText(out, size, separator)) &&
           AppendText(out, size, name);
}

// The length of the root of a Windows path: "C:" of a drive path, or
// "\\server\share" of a network path.
size_t WindowsRootLength(const char* path) {
    if (!IsWindowsSeparator(path[0]) || !IsWindowsSeparator(path[1])) {
        return path[0] != '\0' && path[1] == ':' ? 2 : 0;
    }
    size_t i = 2;
    for (int parts = 0; parts < 2; ++parts) {
        if (parts == 1 && IsWindowsSeparator(path[i])) {
            ++i;
        }
        while (path[i] != '\0' && !IsWindowsSeparator(path[i])) {
            i += CharacterLength(path, i);
        }
    }
    return i;
}

// path as the system reads it from the current directory, into out: an
// absolute path as it is; on Windows "\x" on the current directory's drive or
// network share, and "D:x" in the current directory when that is on D:, else
// in the root of D: (the system keeps no other directory of that drive for
// this program); anything else in the current directory.
bool ReadFromCurrentDirectory(const ProgramFacts& facts, const char* path, char* out,
                              size_t size) {
    if (IsAbsolute(facts, path)) {
        return CopyText(out, size, path);
    }
    const char* current = facts.currentDirectory;
    if (current[0] == '\0') {
        return false;
    }
    if (IsWindows(facts) && IsWindowsSeparator(path[0])) {
        out[0] = '\0';
        return AppendBytes(out, size, current, WindowsRootLength(current)) &&
               AppendText(out, size, path);
    }
    if (IsWindows(facts) && IsAsciiLetter(path[0]) && path[1] == ':') {
        if (current[1] == ':' && AsciiLower(current[0]) == AsciiLower(path[0])) {
            return Join(facts, current, path + 2, out, size);
        }
        out[0] = '\0';
        return AppendBytes(out, size, path, 2) && AppendText(out, size, "\\") &&
               AppendText(out, size, path + 2);
    }
    return Join(facts, current, path, out, size);
}

ProgramFound FoundIfFile(const ProgramFacts& facts, const char* path, char* program) {
    ProgramFileKind kind = facts.fileKind(path);
    if (kind == kProgramFile) {
        CopyText(program, kProgramPathSize, path);
        return kProgramFound;
    }
    return kind == kFileNotRunnable ? kProgramNotRunnable : kProgramNotFound;
}

// A name with a path: read from the current directory, as written and then,
// on Windows, with ".exe" when its file name has no extension.
ProgramFound FindPath(const ProgramFacts& facts, const char* name, char* program) {
    char path[kProgramPathSize];
    if (!ReadFromCurrentDirectory(facts, name, path, sizeof(path))) {
        return kProgramNotFound;
    }
    ProgramFound found = FoundIfFile(facts, path, program);
    if (found != kProgramFound && IsWindows(facts) &&
        std::strchr(name + FileNameStart(name), '.') == nullptr &&
        AppendText(path, sizeof(path), ".exe")) {
        found = FoundIfFile(facts, path, program);
    }
    return found;
}

// A bare name: the first folder that holds it as a file that may be started;
// on Windows with ".exe" added to a name without a dot.
ProgramFound LookUp(const ProgramFacts& facts, const char* name, char* program) {
    if (name[0] == '\0') {
        return kProgramNotFound;
    }
    const bool addExe = IsWindows(facts) && std::strchr(name, '.') == nullptr;
    bool sawNotRunnable = false;
    for (int i = 0; i < facts.folderCount; ++i) {
        char path[kProgramPathSize];
        if (!Join(facts, facts.folders[i], name, path, sizeof(path)) ||
            (addExe && !AppendText(path, sizeof(path), ".exe"))) {
            continue;
        }
        ProgramFound found = FoundIfFile(facts, path, program);
        if (found == kProgramFound) {
            return found;
        }
        sawNotRunnable = sawNotRunnable || found == kProgramNotRunnable;
    }
    return sawNotRunnable ? kProgramNotRunnable : kProgramNotFound;
}

// The end of each piece of an unquoted first token: each space or tab after
// its first byte, and the end of the line. Returns the next end after end
// (0: the first), or -1 after the last.
long NextPieceEnd(const char* line, long end) {
    if (end >= 0 && line[end] == '\0') {
        return -1;
    }
    size_t i = end < 0 ? 0 : static_cast<size_t>(end) + CharacterLength(line, end);
    while (line[i] != '\0' && (i == 0 || !IsBlank(line[i]))) {
        i += CharacterLength(line, i);
    }
    return static_cast<long>(i);
}

// Windows: the first token, a quoted name or the first of its pieces that
// names a program. *rest gets where the command line goes on after it.
void ChooseWindowsProgram(const char* commandLine, const ProgramFacts& facts,
                          ProgramChoice* choice, const char** rest) {
    const char* line = SkipBlanks(commandLine);
    ProgramStart& start = choice->start;
    if (line[0] == '"') {
        size_t end = 1;
        while (line[end] != '\0' && line[end] != '"') {
            end += CharacterLength(line, end);
        }
        choice->name[0] = '\0';
        AppendBytes(choice->name, sizeof(choice->name), line + 1, end - 1);
        *rest = line + end + (line[end] == '"' ? 1 : 0);
        start.found = choice->name[0] == '\0' ? kNoProgramNamed
                                              : FindProgram(facts, choice->name, choice->program);
        return;
    }
    if (line[0] == '\0') {
        start.found = kNoProgramNamed;
        return;
    }
    char piece[kCommandLineSize];
    for (long end = NextPieceEnd(line, -1); end >= 0; end = NextPieceEnd(line, end)) {
        piece[0] = '\0';
        AppendBytes(piece, sizeof(piece), line, static_cast<size_t>(end));
        ProgramFound found = FindProgram(facts, piece, choice->program);
        const bool first = choice->name[0] == '\0';
        if (first || found == kProgramFound) {
            // Nothing found: the first piece is the name the start failed on.
            CopyText(choice->name, sizeof(choice->name), piece);
            start.found = found;
            start.readPastBlank = !first;
            *rest = line + end;
        }
        // A bare first piece found nowhere ends the search: a longer piece
        // would hold a path read from the current directory, where a
        // program planted beside the files would run in place of the one
        // the settings name.
        if (found == kProgramFound || (first && IsBareName(facts, piece))) {
            return;
        }
    }
}

// POSIX: the first argument by the Windows convention, and the editor's
// stand-in where it is not found.
void ChoosePosixProgram(const char* commandLine, const ProgramFacts& facts,
                        ProgramChoice* choice) {
    ProgramStart& start = choice->start;
    WindowsArguments arguments;
    if (!SplitWindowsArguments(commandLine, &arguments)) {
        start.found = kProgramNotFound;
        return;
    }
    if (arguments.count > 0) {
        CopyText(choice->name, sizeof(choice->name), arguments.values[0]);
    }
    ReleaseWindowsArguments(&arguments);
    if (choice->name[0] == '\0') {
        start.found = kNoProgramNamed;
        return;
    }
    start.found = FindProgram(facts, choice->name, choice->program);
    if (start.found != kProgramFound && IsBareName(facts, choice->name) &&
        EqualsIgnoringAsciiCase(choice->name, kEditorName)) {
        ChooseEditorStandIn(commandLine, facts, choice);
    }
}

// Text laid out in one block of memory, each piece NUL-terminated.
struct Block {
    char* text;
    size_t used;
};

const char* Put(Block* block, const char* text, size_t length, const char* suffix = "") {
    char* at = block->text + block->used;
    const size_t suffixLength = std::strlen(suffix);
    std::memcpy(at, text, length);
    std::memcpy(at + length, suffix, suffixLength + 1);
    block->used += length + suffixLength + 1;
    return at;
}

// Adds the absolute entries of the search path text, separated by separator,
// to the folders (Windows: an entry may be in double quotes; one that holds a
// '?' held a character the code page could not: no folder has that name).
void AddSearchPath(const ProgramFacts& facts, const char* text, char separator, Block* block,
                   const char** folders, int* count) {
    for (const char* entry = text; entry != nullptr;) {
        const char* end = std::strchr(entry, separator);
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        const char* folder = Put(block, entry, length);
        if (IsWindows(facts) && length >= 2 && folder[0] == '"' && folder[length - 1] == '"') {
            folder = Put(block, entry + 1, length - 2);
        }
        const bool lost = IsWindows(facts) && std::strchr(folder, '?') != nullptr;
        if (folder[0] != '\0' && !lost && IsAbsolute(facts, folder)) {
            folders[(*count)++] = folder;
        }
        entry = end != nullptr ? end + 1 : nullptr;
    }
}

size_t LengthOf(const char* text) { return text != nullptr ? std::strlen(text) : 0; }

void AskEditorFacts(EditorFacts* out) {
    out->session = CurrentSession();
    out->visual = EnvironmentValue("VISUAL");
    out->editor = EnvironmentValue("EDITOR");
    out->desktops = EnvironmentValue("XDG_CURRENT_DESKTOP");
    out->applications = DesktopTextApplications(&out->applicationCount);
}

}  // namespace

ProgramFound FindProgram(const ProgramFacts& facts, const char* name, char* program) {
    return IsBareName(facts, name) ? LookUp(facts, name, program) : FindPath(facts, name, program);
}

bool GatherProgramFacts(const char* programPath, GatheredProgramFacts* out) {
    ProgramFacts& facts = out->facts;
    facts.naming = SystemProgramNaming();
    facts.fileKind = &GetProgramFileKind;
    facts.editorFacts = &AskEditorFacts;
    facts.ownProgram = programPath;
    facts.sameProgram = &SameProgramFile;
    const bool windows = IsWindows(facts);
    char* current = CurrentDirectoryPath();
    char* systemFolder = windows ? SystemFolderPath(kSystemFolder) : nullptr;
    char* windowsFolder = windows ? SystemFolderPath(kWindowsFolder) : nullptr;
    char* searchPath = ProgramSearchPath();
    const char* pathText =
        searchPath != nullptr ? searchPath : (windows ? "" : kPosixDefaultSearchPath);

    // Room for every text twice over (a quoted PATH entry is put twice) and a
    // pointer for each folder.
    int entries = 1;
    for (const char* p = pathText; *p != '\0'; ++p) {
        entries += *p == (windows ? ';' : ':') ? 1 : 0;
    }
    const int maxFolders = entries + 4;
    const size_t textSize = 2 * (LengthOf(current) + LengthOf(programPath) +
                                 LengthOf(systemFolder) * 2 + LengthOf(windowsFolder) * 2 +
                                 std::strlen(pathText) + 64) +
                            static_cast<size_t>(entries) * 2;
    out->memory = static_cast<char*>(
        std::malloc(static_cast<size_t>(maxFolders) * sizeof(const char*) + textSize));
    bool gathered = out->memory != nullptr;
    if (gathered) {
        const char** folders = reinterpret_cast<const char**>(out->memory);
        Block block = {out->memory + static_cast<size_t>(maxFolders) * sizeof(const char*), 0};
        int count = 0;
        facts.currentDirectory = Put(&block, current != nullptr ? current : "", LengthOf(current));
        facts.interpreter = "";
        if (windows) {
            size_t ownFolder = FileNameStart(programPath);
            if (ownFolder > 0) {
                folders[count++] = Put(&block, programPath, ownFolder);
            }
            if (systemFolder != nullptr) {
                const size_t length = std::strlen(systemFolder);
                folders[count++] = Put(&block, systemFolder, length);
                facts.interpreter = Put(&block, systemFolder, length, kInterpreterName);
            }
            if (windowsFolder != nullptr) {
                const size_t length = std::strlen(windowsFolder);
                folders[count++] = Put(&block, windowsFolder, length, kSixteenBitSystemFolder);
                folders[count++] = Put(&block, windowsFolder, length);
            }
            AddSearchPath(facts, pathText, ';', &block, folders, &count);
        } else {
            AddSearchPath(facts, pathText, ':', &block, folders, &count);
        }
        facts.folders = folders;
        facts.folderCount = count;
    }
    std::free(current);
    std::free(systemFolder);
    std::free(windowsFolder);
    std::free(searchPath);
    return gathered;
}

void ReleaseProgramFacts(GatheredProgramFacts* gathered) {
    std::free(gathered->memory);
    gathered->memory = nullptr;
}

void ChooseProgram(const char* commandLine, const ProgramFacts& facts, ProgramChoice* choice) {
    choice->name[0] = '\0';
    choice->program[0] = '\0';
    choice->startLine[0] = '\0';
    ProgramStart& start = choice->start;
    choice->interpreter[0] = '\0';
    choice->standInText = kEmptyGrowingText;
    start = {kProgramNotFound, choice->name, choice->program, commandLine, nullptr, nullptr,
             false};
    if (!IsWindows(facts)) {
        ChoosePosixProgram(commandLine, facts, choice);
        return;
    }
    const char* rest = "";
    ChooseWindowsProgram(commandLine, facts, choice, &rest);
    // A batch file runs through cmd.exe, started here with the batch file's
    // full path: given the batch file to start, the system would have cmd.exe
    // read the command line as it is and look for a bare name in the current
    // directory first.
    if (start.found == kProgramFound && facts.interpreter[0] != '\0' &&
        IsBatchFileName(choice->program, std::strlen(choice->program))) {
        if (CopyText(choice->interpreter, sizeof(choice->interpreter), facts.interpreter) &&
            AppendInterpreterCommandLine(choice->startLine, sizeof(choice->startLine),
                                         choice->program, rest)) {
            start.interpreter = choice->interpreter;
            start.commandLine = choice->startLine;
        } else {
            start.found = kProgramNotFound;
        }
    }
}

void ChooseProgramToStart(const char* programPath, const char* commandLine,
                          ProgramChoice* choice) {
    GatheredProgramFacts gathered;
    if (!GatherProgramFacts(programPath, &gathered)) {
        ProgramFacts none = {SystemProgramNaming(), "",      nullptr,     0,
                             "",                    &GetProgramFileKind, &AskEditorFacts,
                             programPath,           &SameProgramFile};
        ChooseProgram(commandLine, none, choice);
        return;
    }
    ChooseProgram(commandLine, gathered.facts, choice);
    ReleaseProgramFacts(&gathered);
}

void ReleaseProgramChoice(ProgramChoice* choice) { ReleaseGrowingText(&choice->standInText); }

bool LongerPieceNamesProgram(const char* commandLine, const ProgramFacts& facts, char* piece,
                             size_t size) {
    const char* line = SkipBlanks(commandLine);
    if (!IsWindows(facts) || line[0] == '"' || line[0] == '\0') {
        return false;
    }
    char program[kProgramPathSize];
    bool chosen = false;
    for (long end = NextPieceEnd(line, -1); end >= 0; end = NextPieceEnd(line, end)) {
        piece[0] = '\0';
        if (!AppendBytes(piece, size, line, static_cast<size_t>(end))) {
            break;
        }
        if (FindProgram(facts, piece, program) == kProgramFound) {
            if (chosen) {
                return true;
            }
            chosen = true;
        }
    }
    piece[0] = '\0';
    return false;
}
