// Which program a command line starts, and how: one rule for the start and
// for pondel-check, which explains what the start does. The rule asks its
// facts (ProgramFacts) as it needs them, through functions: the naming rules
// of the system, the current directory for a relative path, the folders a
// bare name is looked up in, the command interpreter, what a path names. The
// launcher's facts are the platform's answers (PlatformProgramFacts), which
// read PATH and the system folders at the first need and keep them for the
// run; pondel-check's recording platform answers the current directory of
// the run it records; the tests answer as they please.
//
// The choice makes what is started (ProgramStart: the program, its command
// line or argument vectors, the environment) and an account of what it found
// and why (ProgramChoiceAccount: the name, a stand-in, the pieces of an
// unquoted name), which the launcher tells its observer and pondel-check
// explains.
//
// Windows, as CreateProcess reads its command line, with the lookup of a bare
// name made safe:
//   - leading spaces and tabs are passed over;
//   - a first token in double quotes is one name, up to the closing quote;
//   - an unquoted one is read in pieces, up to each space or tab in turn, the
//     shortest first, so that an unquoted path with spaces still starts; the
//     first piece that names a program is started; a first piece that is a
//     bare name and is found nowhere fails the start (a longer piece would be
//     read from the current directory); where the first piece starts, the
//     longer pieces of the command's own text (before the file list) are
//     looked up too, for the account only: one that names a program too was
//     most likely meant;
//   - a bare name (no '\', '/' or ':') is looked up in Pondel's own folder,
//     the system folder, the 16-bit system folder, the Windows folder and
//     the absolute entries of PATH, in this order, never in the current
//     directory (a program planted beside the files must not run in place of
//     the one the settings name); ".exe" is added to a name without a dot;
//   - a name with a path is read from the current directory, as written and
//     then, when its file name has no extension, with ".exe" (windows_path.h
//     has how a path is read);
//   - a 32-bit Pondel on 64-bit Windows (under WOW64) sees the system folder
//     as the user does: a path in it, whether looked up or given, names the
//     program of the native system folder first (reached through its alias
//     Sysnative), the 32-bit one only where the native folder lacks it;
//   - a batch file (.bat, .cmd) is started through cmd.exe from the system
//     folder, with AutoRun off and delayed expansion off;
//   - a program that reads its command line as cmd.exe does (a batch file,
//     cmd.exe itself) never gets what cmd.exe would read as its syntax in
//     what Pondel put there (windows_command_line.h, 4): a name of the file
//     list in the quote state where it stands, or the program's own path
//     (a batch file's, the one found for cmd.exe's command); such a start
//     is refused;
//   - the program of cmd.exe's command (cmd /c run.bat $P), given by a bare
//     name that is none of cmd.exe's own commands, is looked up as a bare
//     first token is (with cmd.exe's completions .com, .exe, .bat, .cmd
//     for a name without a dot) and cmd.exe gets its full path: cmd.exe
//     would look in its current directory first, where a file's folder may
//     hold one planted beside the files; found nowhere, the start fails.
// POSIX, as the native start reads its command line:
//   - the command line is read into an argument vector by the Windows
//     convention (windows_command_line.h); the first argument is the program;
//   - a bare name (no '/') is looked up in the absolute entries of PATH
//     (/bin:/usr/bin when it is not set); a file that may not be run is
//     passed over; a name with a path is read from the current directory;
//   - notepad.exe, the editor the default settings name, has a stand-in
//     where no program of that name is found: the user's text editor, never
//     Pondel itself (editor_stand_in.h), given the same files;
//   - the program gets the argument vector that its command line reads as,
//     read once here, and this program's environment with the mark of a
//     Pondel's start (started_environment.h).
// The program found is started by its full path, with the command line as
// the settings made it, so what is started is what was looked up.
#ifndef PONDEL_DISPATCH_PROGRAM_CHOICE_H
#define PONDEL_DISPATCH_PROGRAM_CHOICE_H

#include <cstddef>

#include "dispatch/command_template.h"
#include "platform/platform.h"
#include "text/growing_text.h"
#include "text/windows_command_line.h"
#include "text/windows_path.h"

// What the user's editor is made of: asked only when notepad.exe needs a
// stand-in (editor_stand_in.h).
struct EditorFacts {
    UserSession session;
    const char* visual;  // $VISUAL, null when not set
    const char* editor;  // $EDITOR, null when not set
    const char* desktops;  // $XDG_CURRENT_DESKTOP, null when not set
    // The desktop's applications for text files, the default first, in
    // memory to release with free() (DesktopTextApplications).
    DesktopApplication* applications;
    int applicationCount;
};

// The facts of a choice, asked when a rule needs them: a bare name asks for
// the search path (and on Windows the system folders), a relative path for
// the current directory, notepad.exe without a program of that name for the
// user's editors. What a function gives is kept by whoever answers for as
// long as the facts are used, unless it says otherwise.
struct ProgramFacts {
    ProgramNaming naming;
    // Pondel's own program, a full path ("" when not known): on Windows its
    // folder is the first a bare name is looked up in; a stand-in is never it.
    const char* ownProgram;
    // Where a relative program path is read from: an absolute path, in memory
    // to release with free(); null when it is not known (a relative path then
    // names nothing).
    char* (*currentDirectory)();
    // The program search path (PATH), as the system holds it; null when it is
    // not set.
    const char* (*searchPath)();
    // Windows: the system folder, the Windows folder, and under WOW64 the
    // native system folder, which a path in the system folder is read in
    // first; null where there is none.
    const char* (*systemFolder)(SystemFolder folder);
    // What a path names.
    ProgramFileKind (*fileKind)(const char* path);
    // Windows: the current directory the system keeps for another drive
    // (windows_path.h), for a drive-relative program path.
    DriveDirectoryQuery driveDirectory;
    // The facts of the user's editor (POSIX).
    void (*editorFacts)(EditorFacts* out);
    // Whether a program is the same as another (SameProgramFile): a stand-in
    // is never Pondel.
    bool (*sameProgram)(const char* path, const char* otherPath);
    // POSIX: this program's environment, which what it starts gets with the
    // mark of a Pondel's start (started_environment.h).
    char* const* (*environment)();
};

// The facts as the platform answers them, for a start by the program at
// programPath.
ProgramFacts PlatformProgramFacts(const char* programPath);

constexpr size_t kProgramPathSize = 4096;

// How the chosen program reads its command line.
enum InterpreterReadingKind {
    kNoInterpreterReading,       // as the program pleases
    kBatchFileReading,           // cmd.exe reads it for the batch file
    kCommandInterpreterReading,  // the program is cmd.exe
};

// A choice: what to start, the account of it, and the texts and tables they
// point into.
struct ProgramChoice {
    ProgramStart start;            // what to start, when account.found is kProgramFound
    ProgramChoiceAccount account;  // what was found, and why
    InterpreterReadingKind reading;
    size_t arguments;  // where the command line goes on after the program's token
    char name[kCommandLineSize];
    char program[kProgramPathSize];
    char interpreter[kProgramPathSize];
    char startLine[kCommandLineSize + kProgramPathSize + 64];
    char longerPiece[kCommandLineSize];
    // A stand-in's name and its runs' command lines, as long as they are.
    GrowingText standInText;
    // POSIX: the runs' command lines, NUL-terminated one after another (the
    // command line itself, or a stand-in's, in standInText), each read once
    // into its argument vector; the table of the vectors; the environment.
    const char* runLines;
    WindowsArguments* runArguments;
    char* const** argumentTable;
    char** environment;
};

// Chooses the program of commandLine, whose file list stands at list, by the
// rules above. choice->start tells what to start (the program found, or
// cmd.exe for a batch file, with commandLine or the command line that choice
// holds: the interpreter's, or cmd.exe's with its command's full path; on
// POSIX the argument vector of each run), choice->account what was found and
// why; both point into commandLine and choice, which must outlive them.
// ReleaseProgramChoice releases what the choice holds.
void ChooseProgram(const char* commandLine, const ListPlace& list, const ProgramFacts& facts,
                   ProgramChoice* choice);
void ReleaseProgramChoice(ProgramChoice* choice);

// The same, with the facts that the platform answers for the program at
// programPath.
void ChooseProgramToStart(const char* programPath, const char* commandLine, const ListPlace& list,
                          ProgramChoice* choice);

// true when a program that reads its command line as reading says, whose
// token ends at arguments, would have cmd.exe read as its syntax a byte of a
// name at list in commandLine (the rule ChooseProgram applies).
bool InterpreterChangesNames(InterpreterReadingKind reading, size_t arguments,
                             const char* commandLine, const ListPlace& list);

// For a choice made with one entry of a file list at entry: true when the
// start is refused for that entry, a name that cmd.exe would change, or the
// program's own path when the entry names the program (the file list as
// the command).
bool InterpreterRefusesEntry(const ProgramChoice& choice, const ListPlace& entry);

// Finds the program name names by the rules above (a bare name looked up, a
// path read from the current directory) into program (kProgramPathSize
// bytes).
ProgramFound FindProgram(const ProgramFacts& facts, const char* name, char* program);

#endif
