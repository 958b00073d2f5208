// Which program a command line starts, and how: one rule for the start and
// for pondel-check, which explains what the start does. The rule takes its
// facts as parameters (ProgramFacts): the naming rules of the system, the
// current directory, the folders a bare name is looked up in, the command
// interpreter, and what a path names. The launcher gathers them from the
// platform (GatherProgramFacts); pondel-check's recording platform answers
// the current directory of the run it records; the tests set them.
//
// Windows, as CreateProcess reads its command line, with the lookup of a bare
// name made safe:
//   - leading spaces and tabs are passed over;
//   - a first token in double quotes is one name, up to the closing quote;
//   - an unquoted one is read in pieces, up to each space or tab in turn, the
//     shortest first, so that an unquoted path with spaces still starts; the
//     first piece that names a program is started; a first piece that is a
//     bare name and is found nowhere fails the start (a longer piece would be
//     read from the current directory);
//   - a bare name (no '\', '/' or ':') is looked up in Pondel's own folder,
//     the system folder, the 16-bit system folder, the Windows folder and
//     the absolute entries of PATH, in this order, never in the current
//     directory (a program planted beside the files must not run in place of
//     the one the settings name); ".exe" is added to a name without a dot;
//   - a name with a path is read from the current directory, as written and
//     then, when its file name has no extension, with ".exe";
//   - a batch file (.bat, .cmd) is started through cmd.exe from the system
//     folder, with AutoRun off and delayed expansion off.
// POSIX, as the native start reads its command line:
//   - the command line is read into an argument vector by the Windows
//     convention (windows_command_line.h); the first argument is the program;
//   - a bare name (no '/') is looked up in the absolute entries of PATH
//     (/bin:/usr/bin when it is not set); a file that may not be run is
//     passed over; a name with a path is read from the current directory;
//   - notepad.exe, the editor the default settings name, has a stand-in
//     where no program of that name is found: the user's text editor, never
//     Pondel itself (editor_stand_in.h), given the same files.
// The program found is started by its full path, with the command line as
// the settings made it, so what is started is what was looked up.
#ifndef PONDEL_DISPATCH_PROGRAM_CHOICE_H
#define PONDEL_DISPATCH_PROGRAM_CHOICE_H

#include <cstddef>

#include "dispatch/command_template.h"
#include "platform/platform.h"
#include "text/growing_text.h"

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

struct ProgramFacts {
    ProgramNaming naming;
    // Where a relative program path is read from: an absolute path; "" when
    // it is not known (a relative path then names nothing).
    const char* currentDirectory;
    // Where a bare name is looked up, in order; each absolute.
    const char* const* folders;
    int folderCount;
    // Windows: the full path of cmd.exe, which runs batch files; "" when the
    // system folder is not known (a batch file is then left to the system).
    const char* interpreter;
    // What a path names.
    ProgramFileKind (*fileKind)(const char* path);
    // The facts of the user's editor (POSIX).
    void (*editorFacts)(EditorFacts* out);
    // Pondel's own program ("" when not known), and whether a program is the
    // same as another (SameProgramFile): a stand-in is never Pondel.
    const char* ownProgram;
    bool (*sameProgram)(const char* path, const char* otherPath);
};

// The facts as the platform answers them, and the memory they point into.
struct GatheredProgramFacts {
    ProgramFacts facts;
    char* memory;
};

// The facts for a start by the program at programPath (whose folder is
// searched first on Windows). false when the memory cannot be had.
bool GatherProgramFacts(const char* programPath, GatheredProgramFacts* out);
void ReleaseProgramFacts(GatheredProgramFacts* gathered);

constexpr size_t kProgramPathSize = 4096;

// A choice, and the texts its start points into.
struct ProgramChoice {
    ProgramStart start;
    char name[kCommandLineSize];
    char program[kProgramPathSize];
    char interpreter[kProgramPathSize];
    char startLine[kCommandLineSize + kProgramPathSize + 64];
    // A stand-in's name and its runs' command lines, as long as they are.
    GrowingText standInText;
};

// Chooses the program of commandLine by the rules above. choice->start tells
// what to start (commandLine, or the interpreter's command line, which
// choice holds); it points into commandLine and choice, which must outlive it.
// ReleaseProgramChoice releases what the choice holds.
void ChooseProgram(const char* commandLine, const ProgramFacts& facts, ProgramChoice* choice);
void ReleaseProgramChoice(ProgramChoice* choice);

// The same, with the facts that the platform answers for the program at
// programPath. No memory for the facts: nothing is found.
void ChooseProgramToStart(const char* programPath, const char* commandLine,
                          ProgramChoice* choice);

// Finds the program name names by the rules above (a bare name looked up, a
// path read from the current directory) into program (kProgramPathSize
// bytes).
ProgramFound FindProgram(const ProgramFacts& facts, const char* name, char* program);

// Windows: for a choice whose unquoted first token was found at a piece
// (choice.start.readPastBlank false), whether a longer piece names a program
// too: that one was most likely meant, and runs only when the shorter one
// is missing. Copies it into piece (size bytes). false when there is none.
bool LongerPieceNamesProgram(const char* commandLine, const ProgramFacts& facts,
                             char* piece, size_t size);

#endif
