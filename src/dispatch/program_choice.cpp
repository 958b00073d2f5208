// The program choice of program_choice.h. Every scan walks with the lead-byte
// rule, so the second byte of a double-byte character is never taken for a
// separator, a blank or a quote.
#include "dispatch/program_choice.h"

#include "dispatch/editor_stand_in.h"
#include "dispatch/started_environment.h"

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

bool IsAbsolute(const ProgramFacts& facts, const char* path) {
    return IsWindows(facts) ? IsWindowsAbsolutePath(path) : path[0] == '/';
}

// true when name names no folder: it is looked up, never read from where the
// program stands.
bool IsBareName(const ProgramFacts& facts, const char* name) {
    return IsWindows(facts) ? IsWindowsBareName(name) : std::strchr(name, '/') == nullptr;
}

bool EndsWithSeparator(const char* text) {
    bool ends = false;
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        ends = text[i] == '/' && text[i + 1] == '\0';
    }
    return ends;
}

// POSIX: folder, a '/' unless it ends with one, and name, into out (Windows
// joins with JoinWindowsPath).
bool JoinPosixPath(const char* folder, const char* name, char* out, size_t size) {
    out[0] = '\0';
    return AppendText(out, size, folder) &&
           (EndsWithSeparator(folder) || AppendText(out, size, "/")) &&
           AppendText(out, size, name);
}

// path as the system reads it from the current directory, into out
// (windows_path.h on Windows; on POSIX an absolute path as it is, any other
// in the current directory). The current directory is asked only for a path
// that is read in it.
bool ReadFromCurrentDirectory(const ProgramFacts& facts, const char* path, char* out,
                              size_t size) {
    if (IsAbsolute(facts, path)) {
        return CopyText(out, size, path);
    }
    char* current = facts.currentDirectory();
    const char* directory = current != nullptr ? current : "";
    const bool read =
        IsWindows(facts) ? ReadWindowsPath(directory, path, facts.driveDirectory, out, size)
                         : directory[0] != '\0' && JoinPosixPath(directory, path, out, size);
    std::free(current);
    return read;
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
    if (!IsWindows(facts)) {
        return false;
    }
    const char* folder = facts.systemFolder(kSystemFolder);
    const char* nativeFolder = facts.systemFolder(kNativeSystemFolder);
    if (folder == nullptr || nativeFolder == nullptr || folder[0] == '\0' ||
        nativeFolder[0] == '\0') {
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
    if (!AppendText(native, kProgramPathSize, nativeFolder) ||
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

// The places a bare name is looked up in, in order: on Windows Pondel's own
// folder, the system folder, the 16-bit system folder and the Windows folder,
// then, on both systems, the absolute entries of the search path.
enum FixedFolder { kOwnFolder, kSystemFolderPlace, kSixteenBitFolder, kWindowsFolderPlace,
                   kSearchPathFolders };

// A walk over those folders, which asks the facts for each as it comes to it.
struct FolderWalk {
    int place;          // the next FixedFolder
    const char* entry;  // the next entry of the search path; null after the last
};

FolderWalk BeginFolders(const ProgramFacts& facts) {
    const char* searchPath = facts.searchPath();
    if (searchPath == nullptr) {
        searchPath = IsWindows(facts) ? "" : kPosixDefaultSearchPath;
    }
    return {IsWindows(facts) ? kOwnFolder : kSearchPathFolders, searchPath};
}

// A fixed folder of the walk into folder (size bytes): false when the system
// has none, or it does not fit.
bool FixedFolderPath(const ProgramFacts& facts, int place, char* folder, size_t size) {
    folder[0] = '\0';
    if (place == kOwnFolder) {
        const size_t length = FileNameStart(facts.ownProgram);
        return length > 0 && AppendBytes(folder, size, facts.ownProgram, length);
    }
    const char* path =
        facts.systemFolder(place == kSystemFolderPlace ? kSystemFolder : kWindowsFolder);
    return path != nullptr && AppendText(folder, size, path) &&
           (place != kSixteenBitFolder || AppendText(folder, size, kSixteenBitSystemFolder));
}

// The next folder of the walk into folder (size bytes); false after the
// last. An entry of the search path may be in double quotes on Windows; one
// that holds a '?' there held a character the code page could not: no folder
// has that name. Empty and relative entries are passed over.
bool NextFolder(const ProgramFacts& facts, FolderWalk* walk, char* folder, size_t size) {
    while (walk->place < kSearchPathFolders) {
        if (FixedFolderPath(facts, walk->place++, folder, size)) {
            return true;
        }
    }
    const bool windows = IsWindows(facts);
    while (walk->entry != nullptr) {
        const char* entry = walk->entry;
        const char* end = std::strchr(entry, windows ? ';' : ':');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        walk->entry = end != nullptr ? end + 1 : nullptr;
        if (windows && length >= 2 && entry[0] == '"' && entry[length - 1] == '"') {
            ++entry;
            length -= 2;
        }
        folder[0] = '\0';
        const bool lost = windows && std::memchr(entry, '?', length) != nullptr;
        if (length > 0 && !lost && AppendBytes(folder, size, entry, length) &&
            IsAbsolute(facts, folder)) {
            return true;
        }
    }
    return false;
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
    FolderWalk walk = BeginFolders(facts);
    char folder[kProgramPathSize];
    while (NextFolder(facts, &walk, folder, sizeof(folder))) {
        for (int k = 0; k < suffixCount; ++k) {
            char path[kProgramPathSize];
            const bool joined = IsWindows(facts)
                                    ? JoinWindowsPath(folder, name, path, sizeof(path))
                                    : JoinPosixPath(folder, name, path, sizeof(path));
            if (!joined || !AppendText(path, sizeof(path), suffixes[k])) {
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
// names a program. *rest gets where the command line goes on after it. When
// the first piece names one, the longer pieces that end before the file list
// at list are looked up too, for the account.
void ChooseWindowsProgram(const char* commandLine, const ListPlace& list,
                          const ProgramFacts& facts, ProgramChoice* choice, const char** rest) {
    const char* line = SkipBlanks(commandLine);
    ProgramChoiceAccount& account = choice->account;
    const ProgramToken token = ReadProgramToken(line, true);
    if (token.quoted) {
        choice->name[0] = '\0';
        AppendBytes(choice->name, sizeof(choice->name), line + token.nameStart, token.nameLength);
        *rest = line + token.end;
        account.found = choice->name[0] == '\0'
                            ? kNoProgramNamed
                            : FindProgram(facts, choice->name, choice->program);
        return;
    }
    if (line[0] == '\0') {
        account.found = kNoProgramNamed;
        return;
    }
    const size_t lineStart = static_cast<size_t>(line - commandLine);
    bool firstPieceFound = false;
    char piece[kCommandLineSize];
    for (long end = NextProgramPieceEnd(line, -1); end >= 0; end = NextProgramPieceEnd(line, end)) {
        piece[0] = '\0';
        AppendBytes(piece, sizeof(piece), line, static_cast<size_t>(end));
        if (firstPieceFound) {
            // Only the command's own text: the file list's names are no
            // program the settings meant.
            char other[kProgramPathSize];
            if (lineStart + static_cast<size_t>(end) > list.start) {
                return;
            }
            if (FindProgram(facts, piece, other) == kProgramFound &&
                CopyText(choice->longerPiece, sizeof(choice->longerPiece), piece)) {
                account.longerPiece = choice->longerPiece;
                return;
            }
            continue;
        }
        ProgramFound found = FindProgram(facts, piece, choice->program);
        const bool first = choice->name[0] == '\0';
        if (first || found == kProgramFound) {
            // Nothing found: the first piece is the name the start failed on.
            CopyText(choice->name, sizeof(choice->name), piece);
            account.found = found;
            account.readPastBlank = !first;
            *rest = line + end;
        }
        firstPieceFound = first && found == kProgramFound;
        // A bare first piece found nowhere ends the search: a longer piece
        // would hold a path read from the current directory, where a
        // program planted beside the files would run in place of the one
        // the settings name.
        if (!firstPieceFound && (found == kProgramFound || (first && IsBareName(facts, piece)))) {
            return;
        }
    }
}

// POSIX: the runs' argument vectors for choice->start: arguments, those of
// the command line, as its one run, or, for a stand-in, those its runs'
// command lines read as (arguments is then released). false when the memory
// cannot be had.
bool ReadRunArguments(ProgramChoice* choice, WindowsArguments* arguments) {
    ProgramStart& start = choice->start;
    const bool standIn = choice->runLines != nullptr;
    const size_t runs = static_cast<size_t>(start.runs);
    choice->runArguments =
        static_cast<WindowsArguments*>(std::calloc(runs, sizeof(WindowsArguments)));
    choice->argumentTable = static_cast<char* const**>(std::malloc(runs * sizeof(char* const*)));
    bool read = choice->runArguments != nullptr && choice->argumentTable != nullptr;
    if (read && !standIn) {
        choice->runArguments[0] = *arguments;
        *arguments = {0, nullptr};
    }
    ReleaseWindowsArguments(arguments);
    const char* line = choice->runLines;
    for (size_t run = 0; read && run < runs; ++run) {
        if (standIn) {
            read = SplitWindowsArguments(line, &choice->runArguments[run]) &&
                   choice->runArguments[run].count > 0;
            line += std::strlen(line) + 1;
        }
        if (read) {
            choice->argumentTable[run] = choice->runArguments[run].values;
        }
    }
    start.arguments = read ? choice->argumentTable : nullptr;
    return read;
}

// POSIX: the first argument by the Windows convention, and the editor's
// stand-in where it is not found. The start gets the runs' argument vectors
// (a start that fails keeps the command line's own, as what it would give)
// and this program's environment with the mark of a Pondel's start.
void ChoosePosixProgram(const char* commandLine, const ProgramFacts& facts,
                        ProgramChoice* choice) {
    ProgramChoiceAccount& account = choice->account;
    WindowsArguments arguments;
    if (!SplitWindowsArguments(commandLine, &arguments)) {
        account.found = kProgramNotFound;
        return;
    }
    if (arguments.count > 0) {
        CopyText(choice->name, sizeof(choice->name), arguments.values[0]);
    }
    if (choice->name[0] == '\0') {
        account.found = kNoProgramNamed;
    } else {
        account.found = FindProgram(facts, choice->name, choice->program);
        if (account.found != kProgramFound && IsBareName(facts, choice->name) &&
            EqualsIgnoringAsciiCase(choice->name, kEditorName)) {
            ChooseEditorStandIn(commandLine, facts, choice);
        }
    }
    const bool found = account.found == kProgramFound;
    if (!ReadRunArguments(choice, &arguments) && found) {
        account.found = kProgramNotFound;
        return;
    }
    if (found) {
        choice->environment = EnvironmentWithMark(facts.environment());
        account.found = choice->environment != nullptr ? kProgramFound : kProgramNotFound;
        choice->start.program = choice->program;
        choice->start.environment = choice->environment;
    }
}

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

ProgramFacts PlatformProgramFacts(const char* programPath) {
    return {SystemProgramNaming(), programPath,       &CurrentDirectoryPath, &ProgramSearchPath,
            &SystemFolderPath,     &GetProgramFileKind, &DriveCurrentDirectory, &AskEditorFacts,
            &SameProgramFile,      &ProgramEnvironment};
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
    ProgramChoiceAccount& account = choice->account;
    char program[kProgramPathSize];
    if (LookUp(facts, command, kCompletions, 4, program) != kProgramFound) {
        CopyText(choice->name, sizeof(choice->name), command);
        choice->program[0] = '\0';
        account.found = kProgramNotFound;
        return;
    }
    if (InterpreterChangesPath(program)) {
        account.found = kInterpreterWouldChangeProgram;
        return;
    }
    if (!AppendInterpreterCommandWithProgram(choice->startLine, sizeof(choice->startLine),
                                             commandLine, reading, name, program)) {
        account.found = kProgramNotFound;
        return;
    }
    choice->start.commandLine = choice->startLine;
}

// A batch file runs through cmd.exe, started here with the batch file's full
// path: given the batch file to start, the system would have cmd.exe read the
// command line as it is and look for a bare name in the current directory
// first. cmd.exe of the native system folder where there is one, so that what
// the batch file runs sees the system folder as the user does.
void ChooseBatchFileStart(const ProgramFacts& facts, const char* rest, ProgramChoice* choice) {
    ProgramChoiceAccount& account = choice->account;
    if (InterpreterChangesPath(choice->program)) {
        account.found = kInterpreterWouldChangeProgram;
        return;
    }
    // The system folder's cmd.exe ("" when the system folder is not known:
    // the batch file does not start).
    char interpreter[kProgramPathSize] = "";
    const char* systemFolder = facts.systemFolder(kSystemFolder);
    if (systemFolder != nullptr && (!AppendText(interpreter, sizeof(interpreter), systemFolder) ||
                                    !AppendText(interpreter, sizeof(interpreter), kInterpreterName))) {
        interpreter[0] = '\0';
    }
    if (FoundIfFile(facts, interpreter, choice->interpreter) != kProgramFound) {
        CopyText(choice->interpreter, sizeof(choice->interpreter), interpreter);
    }
    if (choice->interpreter[0] != '\0' &&
        AppendInterpreterCommandLine(choice->startLine, sizeof(choice->startLine),
                                     choice->program, rest)) {
        account.interpreter = choice->interpreter;
        choice->start.commandLine = choice->startLine;
    } else {
        account.found = kProgramNotFound;
    }
}

}  // namespace

void ChooseProgram(const char* commandLine, const ListPlace& list, const ProgramFacts& facts,
                   ProgramChoice* choice) {
    choice->name[0] = '\0';
    choice->program[0] = '\0';
    choice->interpreter[0] = '\0';
    choice->startLine[0] = '\0';
    choice->longerPiece[0] = '\0';
    choice->reading = kNoInterpreterReading;
    choice->arguments = 0;
    choice->standInText = kEmptyGrowingText;
    choice->runLines = nullptr;
    choice->runArguments = nullptr;
    choice->argumentTable = nullptr;
    choice->environment = nullptr;
    ProgramStart& start = choice->start;
    start = {"", nullptr, 1, nullptr, false, nullptr};
    ProgramChoiceAccount& account = choice->account;
    account = {kProgramNotFound, choice->name, choice->program, nullptr, nullptr, false, nullptr};
    if (!IsWindows(facts)) {
        ChoosePosixProgram(commandLine, facts, choice);
        return;
    }
    start.commandLine = commandLine;
    const char* rest = "";
    ChooseWindowsProgram(commandLine, list, facts, choice, &rest);
    if (account.found != kProgramFound) {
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
    if (account.found == kProgramFound &&
        InterpreterChangesNames(choice->reading, choice->arguments, commandLine, list)) {
        account.found = kInterpreterWouldChangeName;
    }
    // The batch file's interpreter starts in its place.
    start.program = account.interpreter != nullptr ? account.interpreter : choice->program;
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
    return choice.account.found == kInterpreterWouldChangeName ||
           (choice.account.found == kInterpreterWouldChangeProgram &&
            entry.start < choice.arguments);
}

void ChooseProgramToStart(const char* programPath, const char* commandLine, const ListPlace& list,
                          ProgramChoice* choice) {
    ChooseProgram(commandLine, list, PlatformProgramFacts(programPath), choice);
}

void ReleaseProgramChoice(ProgramChoice* choice) {
    ReleaseGrowingText(&choice->standInText);
    for (int run = 0; choice->runArguments != nullptr && run < choice->start.runs; ++run) {
        ReleaseWindowsArguments(&choice->runArguments[run]);
    }
    std::free(choice->runArguments);
    std::free(choice->argumentTable);
    std::free(choice->environment);
    choice->runArguments = nullptr;
    choice->argumentTable = nullptr;
    choice->environment = nullptr;
}
