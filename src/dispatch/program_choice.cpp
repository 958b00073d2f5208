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
#include "text/windows_path.h"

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

bool IsAbsolute(const ProgramFacts& facts, const char* path) {
    return IsWindows(facts) ? IsWindowsAbsolutePath(path) : path[0] == '/';
}

// true when name names no folder: it is looked up, never read from where the
// program stands.
bool IsBareName(const ProgramFacts& facts, const char* name) {
    return IsWindows(facts) ? IsWindowsBareName(name) : std::strchr(name, '/') == nullptr;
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

// path as the system reads it from the current directory, into out
// (windows_path.h on Windows; on POSIX an absolute path as it is, any other
// in the current directory).
bool ReadFromCurrentDirectory(const ProgramFacts& facts, const char* path, char* out,
                              size_t size) {
    if (IsWindows(facts)) {
        return ReadWindowsPath(facts.currentDirectory, path, facts.driveDirectory, out, size);
    }
    if (IsAbsolute(facts, path)) {
        return CopyText(out, size, path);
    }
    return facts.currentDirectory[0] != '\0' &&
           Join(facts, facts.currentDirectory, path, out, size);
}

ProgramFound FoundAt(const ProgramFacts& facts, const char* path, char* program) {
    ProgramFileKind kind = facts.fileKind(path);
    if (kind == kProgramFile) {
        CopyText(program, kProgramPathSize, path);
        return kProgramFound;
    }
    return kind == kFileNotRunnable ? kProgramNotRunnable : kProgramNotFound;
}

// Windows under WOW64: path (an absolute path) in the native system folder
// when it lies in the system folder, whose name the system leads to the
// 32-bit folder, into native. The folders are compared without regard to
// the case of ASCII letters, either separator for either. false when path
// lies elsewhere, or there is no native folder.
bool InNativeSystemFolder(const ProgramFacts& facts, const char* path, char* native) {
    const char* folder = facts.systemFolder;
    if (facts.nativeSystemFolder[0] == '\0' || folder[0] == '\0') {
        return false;
    }
    size_t i = 0;
    for (; folder[i] != '\0'; ++i) {
        const bool same = IsWindowsSeparator(folder[i])
                              ? IsWindowsSeparator(path[i])
                              : AsciiLower(folder[i]) == AsciiLower(path[i]);
        if (!same) {
            return false;
        }
    }
    if (!IsWindowsSeparator(path[i]) && !IsWindowsSeparator(folder[i - 1])) {
        return false;
    }
    native[0] = '\0';
    if (!AppendText(native, kProgramPathSize, facts.nativeSystemFolder) ||
        !AppendText(native, kProgramPathSize, path + i)) {
        return false;
    }
    // Written with the system's own separator, as the system names it.
    for (char* p = native; *p != '\0'; p += CharacterLength(p, 0)) {
        *p = *p == '/' ? '\\' : *p;
    }
    return true;
}

// The program at path, if there is one; in the system folder under WOW64 the
// native one first, so that a program only the native folder holds starts,
// and where both hold the name the native one starts, as a 64-bit program
// would start it.
ProgramFound FoundIfFile(const ProgramFacts& facts, const char* path, char* program) {
    char native[kProgramPathSize];
    if (InNativeSystemFolder(facts, path, native) &&
        FoundAt(facts, native, program) == kProgramFound) {
        return kProgramFound;
    }
    return FoundAt(facts, path, program);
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

// A bare name: the first folder that holds it, as written when it has a dot,
// else with each of suffixes in turn (Windows), as a file that may be
// started.
ProgramFound LookUp(const ProgramFacts& facts, const char* name, const char* const* suffixes,
                    int suffixCount, char* program) {
    if (name[0] == '\0') {
        return kProgramNotFound;
    }
    static const char* const kAsWritten[] = {""};
    if (!IsWindows(facts) || std::strchr(name, '.') != nullptr) {
        suffixes = kAsWritten;
        suffixCount = 1;
    }
    bool sawNotRunnable = false;
    for (int i = 0; i < facts.folderCount; ++i) {
        for (int k = 0; k < suffixCount; ++k) {
            char path[kProgramPathSize];
            if (!Join(facts, facts.folders[i], name, path, sizeof(path)) ||
                !AppendText(path, sizeof(path), suffixes[k])) {
                continue;
            }
            ProgramFound found = FoundIfFile(facts, path, program);
            if (found == kProgramFound) {
                return found;
            }
            sawNotRunnable = sawNotRunnable || found == kProgramNotRunnable;
        }
    }
    return sawNotRunnable ? kProgramNotRunnable : kProgramNotFound;
}

// Windows: the first token, a quoted name or the first of its pieces that
// names a program. *rest gets where the command line goes on after it.
void ChooseWindowsProgram(const char* commandLine, const ProgramFacts& facts,
                          ProgramChoice* choice, const char** rest) {
    const char* line = SkipBlanks(commandLine);
    ProgramStart& start = choice->start;
    const ProgramToken token = ReadProgramToken(line, true);
    if (token.quoted) {
        choice->name[0] = '\0';
        AppendBytes(choice->name, sizeof(choice->name), line + token.nameStart, token.nameLength);
        *rest = line + token.end;
        start.found = choice->name[0] == '\0' ? kNoProgramNamed
                                              : FindProgram(facts, choice->name, choice->program);
        return;
    }
    if (line[0] == '\0') {
        start.found = kNoProgramNamed;
        return;
    }
    char piece[kCommandLineSize];
    for (long end = NextProgramPieceEnd(line, -1); end >= 0; end = NextProgramPieceEnd(line, end)) {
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
    static const char* const kExe[] = {".exe"};
    return IsBareName(facts, name) ? LookUp(facts, name, kExe, 1, program)
                                   : FindPath(facts, name, program);
}

bool GatherProgramFacts(const char* programPath, GatheredProgramFacts* out) {
    ProgramFacts& facts = out->facts;
    facts.naming = SystemProgramNaming();
    facts.fileKind = &GetProgramFileKind;
    facts.driveDirectory = &DriveCurrentDirectory;
    facts.editorFacts = &AskEditorFacts;
    facts.ownProgram = programPath;
    facts.sameProgram = &SameProgramFile;
    const bool windows = IsWindows(facts);
    char* current = CurrentDirectoryPath();
    char* systemFolder = windows ? SystemFolderPath(kSystemFolder) : nullptr;
    char* nativeFolder = windows ? SystemFolderPath(kNativeSystemFolder) : nullptr;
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
                                 LengthOf(systemFolder) * 3 + LengthOf(nativeFolder) +
                                 LengthOf(windowsFolder) * 2 +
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
        facts.systemFolder = Put(&block, "", 0);
        facts.nativeSystemFolder = Put(&block, nativeFolder != nullptr ? nativeFolder : "",
                                       LengthOf(nativeFolder));
        if (windows) {
            size_t ownFolder = FileNameStart(programPath);
            if (ownFolder > 0) {
                folders[count++] = Put(&block, programPath, ownFolder);
            }
            if (systemFolder != nullptr) {
                const size_t length = std::strlen(systemFolder);
                facts.systemFolder = Put(&block, systemFolder, length);
                folders[count++] = facts.systemFolder;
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
    std::free(nativeFolder);
    std::free(windowsFolder);
    std::free(searchPath);
    return gathered;
}

void ReleaseProgramFacts(GatheredProgramFacts* gathered) {
    std::free(gathered->memory);
    gathered->memory = nullptr;
}

namespace {

// cmd.exe reads a batch file's path in its command line (in double quotes,
// AppendInterpreterCommandLine): true when it would change it.
bool InterpreterChangesPath(const char* path) {
    char quoted[kProgramPathSize + 2] = "\"";
    if (!AppendText(quoted, sizeof(quoted), path) || !AppendText(quoted, sizeof(quoted), "\"")) {
        return true;
    }
    return InterpreterReadsText(quoted, BatchFileReading(0), 0, std::strlen(quoted));
}

// true when cmd.exe, reading commandLine as reading says, would read as its
// syntax a byte of a name in the file list at place: each entry, as Pondel
// writes them (one argument each, blanks between), on its own.
bool InterpreterChangesList(const char* commandLine, const InterpreterReading& reading,
                            const ListPlace& place) {
    const size_t lineEnd = std::strlen(commandLine);
    const size_t end = place.start + place.length < lineEnd ? place.start + place.length : lineEnd;
    for (size_t i = place.start; i < end;) {
        while (i < end && IsBlank(commandLine[i])) {
            ++i;
        }
        if (i == end) {
            break;
        }
        size_t entryEnd = static_cast<size_t>(SkipWindowsArgument(commandLine + i) - commandLine);
        entryEnd = entryEnd < end ? entryEnd : end;
        if (InterpreterReadsText(commandLine, reading, i, entryEnd)) {
            return true;
        }
        i = entryEnd;
    }
    return false;
}

// cmd.exe looks for the program of its command in its current directory
// first, where a file's folder may hold one planted beside the files: a bare
// name (but one of cmd.exe's own commands, or one with cmd.exe's own syntax in
// it) is looked up here as a bare first token is, as written when it has a
// dot, else as cmd.exe completes it, and cmd.exe gets its full path. Found
// nowhere: the start fails.
void ChooseInterpreterCommand(const char* commandLine, const InterpreterReading& reading,
                              const ProgramFacts& facts, ProgramChoice* choice) {
    static const char* const kCompletions[] = {".com", ".exe", ".bat", ".cmd"};
    const InterpreterCommandName name = ReadInterpreterCommandName(commandLine, reading);
    char command[kCommandLineSize] = "";
    AppendBytes(command, sizeof(command), commandLine + name.start, name.end - name.start);
    if (!reading.command || command[0] == '\0' || !IsWindowsBareName(command) ||
        IsInterpreterBuiltIn(command, std::strlen(command)) ||
        std::strpbrk(command, "%!^") != nullptr) {
        return;
    }
    ProgramStart& start = choice->start;
    char program[kProgramPathSize];
    if (LookUp(facts, command, kCompletions, 4, program) != kProgramFound) {
        CopyText(choice->name, sizeof(choice->name), command);
        choice->program[0] = '\0';
        start.found = kProgramNotFound;
        return;
    }
    if (InterpreterChangesPath(program)) {
        start.found = kInterpreterWouldChangeProgram;
        return;
    }
    if (!AppendInterpreterCommandWithProgram(choice->startLine, sizeof(choice->startLine),
                                             commandLine, reading, name, program)) {
        start.found = kProgramNotFound;
        return;
    }
    start.commandLine = choice->startLine;
}

// A batch file runs through cmd.exe, started here with the batch file's full
// path: given the batch file to start, the system would have cmd.exe read the
// command line as it is and look for a bare name in the current directory
// first. cmd.exe of the native system folder where there is one, so that what
// the batch file runs sees the system folder as the user does.
void ChooseBatchFileStart(const ProgramFacts& facts, const char* rest, ProgramChoice* choice) {
    ProgramStart& start = choice->start;
    if (InterpreterChangesPath(choice->program)) {
        start.found = kInterpreterWouldChangeProgram;
        return;
    }
    if (FoundIfFile(facts, facts.interpreter, choice->interpreter) != kProgramFound) {
        CopyText(choice->interpreter, sizeof(choice->interpreter), facts.interpreter);
    }
    if (choice->interpreter[0] != '\0' &&
        AppendInterpreterCommandLine(choice->startLine, sizeof(choice->startLine),
                                     choice->program, rest)) {
        start.interpreter = choice->interpreter;
        start.commandLine = choice->startLine;
    } else {
        start.found = kProgramNotFound;
    }
}

}  // namespace

void ChooseProgram(const char* commandLine, const ListPlace& list, const ProgramFacts& facts,
                   ProgramChoice* choice) {
    choice->name[0] = '\0';
    choice->program[0] = '\0';
    choice->startLine[0] = '\0';
    ProgramStart& start = choice->start;
    choice->interpreter[0] = '\0';
    choice->reading = kNoInterpreterReading;
    choice->arguments = 0;
    choice->standInText = kEmptyGrowingText;
    start = {kProgramNotFound, choice->name, choice->program, commandLine, nullptr, nullptr,
             false};
    if (!IsWindows(facts)) {
        ChoosePosixProgram(commandLine, facts, choice);
        return;
    }
    const char* rest = "";
    ChooseWindowsProgram(commandLine, facts, choice, &rest);
    if (start.found != kProgramFound) {
        return;
    }
    choice->arguments = static_cast<size_t>(rest - commandLine);
    const char* fileName = choice->program + FileNameStart(choice->program);
    if (IsBatchFileName(choice->program, std::strlen(choice->program))) {
        choice->reading = kBatchFileReading;
        ChooseBatchFileStart(facts, rest, choice);
    } else if (IsInterpreterName(fileName, std::strlen(fileName))) {
        choice->reading = kCommandInterpreterReading;
        ChooseInterpreterCommand(commandLine,
                                 ReadInterpreterCommandLine(commandLine, choice->arguments), facts,
                                 choice);
    }
    if (start.found == kProgramFound &&
        InterpreterChangesNames(choice->reading, choice->arguments, commandLine, list)) {
        start.found = kInterpreterWouldChangeName;
    }
}

bool InterpreterChangesNames(InterpreterReadingKind reading, size_t arguments,
                             const char* commandLine, const ListPlace& list) {
    switch (reading) {
        case kBatchFileReading:
            return InterpreterChangesList(commandLine, BatchFileReading(arguments), list);
        case kCommandInterpreterReading:
            return InterpreterChangesList(commandLine,
                                          ReadInterpreterCommandLine(commandLine, arguments), list);
        default:
            return false;
    }
}

bool InterpreterRefusesEntry(const ProgramChoice& choice, const ListPlace& entry) {
    return choice.start.found == kInterpreterWouldChangeName ||
           (choice.start.found == kInterpreterWouldChangeProgram &&
            entry.start < choice.arguments);
}

void ChooseProgramToStart(const char* programPath, const char* commandLine, const ListPlace& list,
                          ProgramChoice* choice) {
    GatheredProgramFacts gathered;
    if (!GatherProgramFacts(programPath, &gathered)) {
        ProgramFacts none = {SystemProgramNaming(), "", nullptr, 0, "", "", "",
                             &GetProgramFileKind, &DriveCurrentDirectory, &AskEditorFacts,
                             programPath, &SameProgramFile};
        ChooseProgram(commandLine, list, none, choice);
        return;
    }
    ChooseProgram(commandLine, list, gathered.facts, choice);
    ReleaseProgramFacts(&gathered);
}

void ReleaseProgramChoice(ProgramChoice* choice) { ReleaseGrowingText(&choice->standInText); }

bool LongerPieceNamesProgram(const char* commandLine, const ProgramFacts& facts, char* piece,
                             size_t size) {
    const char* line = SkipBlanks(commandLine);
    if (!IsWindows(facts) || line[0] == '\0' || ReadProgramToken(line, true).quoted) {
        return false;
    }
    char program[kProgramPathSize];
    bool chosen = false;
    for (long end = NextProgramPieceEnd(line, -1); end >= 0; end = NextProgramPieceEnd(line, end)) {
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
