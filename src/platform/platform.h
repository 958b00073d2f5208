// The services the portable code asks of the system, as plain functions.
//
// Exactly one implementation is linked into each executable: win32/ for the
// product, posix/ for the native build, and the tests' fake for unit tests.
// Texts are NUL-terminated byte strings in the system's ANSI code page unless
// a function says otherwise.
#ifndef PONDEL_PLATFORM_PLATFORM_H
#define PONDEL_PLATFORM_PLATFORM_H

#include <cstddef>
#include <cstdint>

// The owner of every dialog: the main form, handed to the dialog service,
// which asks the form for its window when a dialog is shown; null where there
// is no window.
typedef void* WindowHandle;

// ---- Profile (INI) files ---------------------------------------------------

// Reads a text value into out (outSize bytes, at most outSize-1 of them text,
// always NUL-terminated). A missing file, section or key gives def; a key
// written with an empty value gives "". Section and key names are compared
// without regard to case. A value longer than the buffer is cut, never in the
// middle of a double-byte character.
void ReadProfileText(const char* section, const char* key, const char* def,
                     char* out, size_t outSize, const char* path);

// Reads a value as a signed decimal integer; def when the key is missing.
int32_t ReadProfileInt(const char* section, const char* key, int32_t def,
                       const char* path);

// A count of the changes of the file at path that its reads could see, asked
// for with the file as it is now: while two calls give the same count, the
// file did not change in between, so whatever a read of path gave after the
// first call is what it gives now. A platform that cannot tell gives a new
// count at every call.
uint64_t ProfileChangeCount(const char* path);

// Whether the profile service can read the file at path. A missing file is
// readable: its reads give their defaults and a write creates it.
enum ProfileAccess {
    kProfileReadable = 0,
    kProfilePathTooLong = 1,  // the path passes the system's limit (FitsSystemPathLimit)
    kProfileUnreadable = 2,   // there, but not a file, or the user may not read it
};
ProfileAccess GetProfileAccess(const char* path);

// Writes key=value into section, creating the file, the section and the key
// as needed and keeping every other key. true on success.
bool WriteProfileText(const char* section, const char* key, const char* value, const char* path);

// ---- Text ------------------------------------------------------------------

// true when byte begins a two-byte character of the system's code page.
bool IsLeadByte(unsigned char byte);

// true when the system's code page is UTF-8 (the UTF-8 Windows program, a
// UTF-8 locale): a character takes one to four bytes, none of them a lead
// byte, and no byte of a multi-byte character is an ASCII byte.
bool CodePageIsUtf8();

// The user's language, as a name that begins with its language code ("ja",
// "en_US.UTF-8"), into out (size bytes; cut to fit): Windows: the user's
// language of the user interface; POSIX: the locale's messages category as
// the usual rules give it (LC_ALL, LC_MESSAGES, LANG; then, unless that is
// the C or POSIX locale, the first of LANGUAGE's list). "" when none is set.
void UserLanguage(char* out, size_t size);

// ---- Message dialogs -------------------------------------------------------

// Which character set a piece of a dialog text is in.
enum TextKind {
    kProgramText,  // the program's fixed texts (Shift_JIS; UTF-8 in the UTF-8 program)
    kSystemText,   // the system's code page: paths, commands, settings values
    kUtf8Text,     // UTF-8: a name as the system holds it where its code page cannot
    kTranslatedText,  // a program text in UTF-8: a translation other than Japanese
};

// One piece of a dialog text. The dialog service joins the pieces and
// converts each from its own character set, so that the text reads correctly
// whatever the system's code page is.
struct TextPiece {
    const char* bytes;
    TextKind kind;
};

enum MessageKind {
    kNoticeOk = 0,         // OK only, exclamation icon
    kQuestionYesNo = 1,    // Yes and No, exclamation icon
    kStopOkCancel = 2,     // OK and Cancel, stop icon
};

enum MessageAnswer {
    kAnswerNone = 0,  // no dialog could be shown
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// Shows a modal dialog owned by owner and returns the button pressed, or
// kAnswerNone when no dialog could be shown.
MessageAnswer ShowMessage(WindowHandle owner, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind);

// ---- Files ----------------------------------------------------------------

enum PathKind {
    kPathMissing = -1,   // the system gives no attributes: missing or unreachable
    kPathFile = 0,
    kPathDirectory = 1,
};

// What path names.
PathKind GetPathKind(const char* path);

// Looks for the directory entry that path names. When one is found (true)
// longName gets the entry's name as stored and shortName its short (8.3)
// name, or "" where it has none or needs none. Both buffers hold
// kEntryNameSize bytes; a name that does not fit counts as not found.
constexpr size_t kEntryNameSize = 1024;
bool FindEntryNames(const char* path, char* longName, char* shortName);

// The separator the system's paths end a directory name with ('\\' on
// Windows, '/' on POSIX).
char PathSeparator();

// The absolute path of what path names when the system reads it from the
// current directory (Windows: "D:name" from drive D's own current directory,
// "." and ".." taken out as the system takes them; POSIX: the current
// directory, '/' and path), in memory to release with free(). null when it
// cannot be had, or when the system's code page cannot hold it.
char* FullPathName(const char* path);

// The short (8.3) form of the whole path: each component by its short name
// where it has one, in memory to release with free(); null where the system
// has none (POSIX), where path names nothing, or where the code page cannot
// hold it.
char* ShortPathName(const char* path);

// true when the system's file services take path as it is (Windows: fewer
// than MAX_PATH characters with its NUL, so at most 259; always on POSIX). A
// program that is given short names takes no longer ones either.
bool FitsSystemPathLimit(const char* path);

// true when there is a directory entry at path (a link too, even one that
// names nothing).
bool EntryExists(const char* path);

// Who owns what path names (a link: what it leads to; a link that leads
// nowhere: the link itself).
enum PathOwner {
    kOwnerMissing = 0,  // nothing there
    kOwnerUser = 1,     // the user the program runs as (Windows: always, owners are not asked)
    kOwnerRoot = 2,     // the system's administrator (POSIX: root)
    kOwnerOther = 3,    // another user, or an owner that cannot be told
};
PathOwner GetPathOwner(const char* path);

// path with every symbolic link on it followed, the last one too, to what it
// names, also where that is not there yet (a dangling link names where its
// file would be): the place whose owners decide who may change what path
// reads. In memory to release with free(); path as it is where its folder is
// not there either (Windows: always, owners are not asked); null when the
// links cannot be followed (a loop, a folder that cannot be entered).
char* RealPath(const char* path);

// Makes path the program's current directory. true on success.
bool ChangeCurrentDirectory(const char* path);

// Makes the directory the program started in its current directory again,
// whatever changes came before: the folder itself, even where its path could
// not be told in the system's code page. true when it is current (also when
// nothing changed it).
bool ReturnToStartingDirectory();

// The program's current directory, in memory to release with free(); null
// when it cannot be had.
char* CurrentDirectoryPath();

// Windows: the current directory the system keeps for drive (a letter), for
// a drive-relative path ("D:x") when the current directory is on another
// drive: the environment's "=D:" (cmd.exe sets it), in memory to release
// with free(); null when none is kept, and always on POSIX.
char* DriveCurrentDirectory(char drive);

// ---- Programs -----------------------------------------------------------------

// How the system names the program of a command line, and where it finds it
// (dispatch/program_choice.h has the rules).
enum ProgramNaming {
    kWindowsProgramNames,  // the Windows rules: pieces, ".exe", the system's folders, cmd.exe
    kPosixProgramNames,    // an argument vector by the Windows convention, PATH
};
ProgramNaming SystemProgramNaming();

enum SystemFolder {
    kSystemFolder,   // Windows: the system folder (GetSystemDirectory)
    kWindowsFolder,  // Windows: the Windows folder (GetWindowsDirectory)
    // Windows, for a 32-bit program on 64-bit Windows (under WOW64), which
    // the system folder's name leads to the 32-bit folder: the alias that
    // reaches the native one (%WINDIR%\Sysnative).
    kNativeSystemFolder,
};

// The folder, asked of the system at the first call and kept for the run
// (the system's folders do not move while the program runs): not to be
// released. null where the system has none of that kind (POSIX; the native
// system folder outside WOW64) or it cannot be had.
const char* SystemFolderPath(SystemFolder folder);

// The program search path (PATH) as the system holds it, in the system's code
// page (a character it cannot hold as '?'), read at the first call and kept
// for the run (the program never changes its own environment): not to be
// released; null when it is not set.
const char* ProgramSearchPath();

enum ProgramFileKind {
    kNoProgramFile = 0,    // no entry there, or a directory
    kProgramFile = 1,      // a file the program may start
    kFileNotRunnable = 2,  // a file it may not start (POSIX: no execute right)
};

// What path names, for a start.
ProgramFileKind GetProgramFileKind(const char* path);

// Where the user is: at a terminal (standard input is one), at a desktop (no
// terminal, and a graphical session: WAYLAND_DISPLAY or DISPLAY), or neither
// (a program that started Pondel with neither). Windows: always the desktop.
enum UserSession {
    kNoSession = 0,
    kTerminalSession = 1,
    kDesktopSession = 2,
};
UserSession CurrentSession();

// The value of the environment variable name (the editors the user set);
// null when it is not set, and always on Windows, where none is asked for.
const char* EnvironmentValue(const char* name);

// A desktop application: its desktop entry's name ("org.example.Edit.desktop"),
// its command (the entry's Exec value as written, of any length), the
// entry's file, its name translated for the user's languages (Name), its
// icon (Icon, as the desktop passes it on: a themed icon's name without the
// file-name extension some entries give it) and whether it runs in a
// terminal (Terminal=true).
constexpr size_t kDesktopIdSize = 256;
constexpr size_t kDesktopEntryPathSize = 4096;
constexpr size_t kDesktopTextSize = 256;
struct DesktopApplication {
    char id[kDesktopIdSize];
    const char* exec;
    char entryPath[kDesktopEntryPathSize];
    char name[kDesktopTextSize];
    char icon[kDesktopTextSize];
    bool terminal;
};

// The desktop's applications for text files (text/plain), in the order in
// which its rules for default and associated applications try them
// (text/mime_applications.h): the defaults first, then the others associated
// with the type. Where an entry's program may be missing, the same entry's
// files in later folders follow it, as the desktop tries them. An entry that
// is hidden, has no command, or whose id, file, name or icon does not fit
// the fields above is passed over. In memory to release with free() (the
// list and the texts it points to, one block), their number in *count; null
// when there are none (always on Windows, where the system keeps no such
// applications).
DesktopApplication* DesktopTextApplications(int* count);

// true when the programs at path and at otherPath are one: the same file
// (through links), or files of the same bytes (a copy). POSIX; Windows:
// never asked, always false.
bool SameProgramFile(const char* path, const char* otherPath);

// This program's environment, its NAME=value entries and a null, as the
// system holds them (POSIX: environ); null on Windows, where a started
// program gets this program's environment from the system.
char* const* ProgramEnvironment();

// What the launcher found to start for a command line.
enum ProgramFound {
    kProgramFound = 0,        // program is the file to start
    kNoProgramNamed = 1,      // the command line names no program
    kProgramNotFound = 2,     // the named program is in none of the places searched
    kProgramNotRunnable = 3,  // only files that may not be started were found
    // Windows: the program reads its command line as cmd.exe does (a batch
    // file, cmd.exe itself), and cmd.exe would read as its own syntax what
    // Pondel put there: the program's own path (a batch file's, or the one
    // found for cmd.exe's command), or a name of the file list. Not started.
    kInterpreterWouldChangeProgram = 4,
    kInterpreterWouldChangeName = 5,
};

// What to start, as the launcher's program choice made it
// (dispatch/program_choice.h): the program and what it gets, nothing else.
struct ProgramStart {
    // The file to start, a full path: the program found, or on Windows
    // cmd.exe, which runs the batch file found.
    const char* program;
    // Windows: the command line the program gets.
    const char* commandLine;
    // POSIX: how many times the program runs, one after another (a stand-in
    // whose command takes one file at a time runs once per file), and each
    // run's argument vector (its texts and a null).
    int runs;
    char* const* const* arguments;
    // POSIX: each run has the user's terminal, in its foreground, and is
    // waited for before the next run and before the start returns: an
    // editor at the terminal.
    bool waitsAtTerminal;
    // POSIX: the environment every run gets (NAME=value texts and a null).
    char* const* environment;
};

// Starts start.program as a new process in a process group of its own,
// without waiting for it (POSIX: a run that waits at the terminal joins this
// program's group instead, the terminal's, and is waited for). showState -1
// passes on the way the program itself was started; any other value is the
// show state of the new program's first window (its low 16 bits). true when
// the process was started, every run of it (its handles are already closed).
bool StartProcess(const ProgramStart& start, int32_t showState);

// The name of argument number argument (an index into the program's argument
// vector; 0: the program's own path) in UTF-8, as the system holds it, when
// the system's code page could not hold it: the argument the program got has
// '?' in place of what was lost, so it names no file or another one. null
// when nothing was lost, always where the program gets its arguments as
// bytes.
const char* LostArgumentName(int argument);

// For pondel-check, which explains a run whose arguments are not its own:
// ownArguments[i] is the index of the check's own argument that the run's
// argument i was made from (count of them), so that LostArgumentName answers
// for the run. The programs never call it.
void MapRunArguments(const int* ownArguments, int count);

// ---- The program itself ------------------------------------------------------

// The running program's own full path as the system reports it (the module
// file name on Windows, /proc/self/exe on POSIX), however long, in memory to
// release with free(); null when it cannot be had. Windows: converted to the
// code page exactly, with '?' where the code page cannot hold a character
// (LostArgumentName(0) then names the path).
char* OwnProgramPath();

// ---- The settings file's place -------------------------------------------------

// The user's configuration folder, where the desktops' rules keep a program's
// settings ($XDG_CONFIG_HOME, else ~/.config), in memory to release with
// free(); null where the system has none (Windows: Pondel keeps its settings
// beside itself) or no home folder is known.
char* UserConfigurationFolder();

// Makes the missing folders on the way to settingsPath, open to the user
// alone, so that the settings file can be created there. Asked only after
// the user's Yes, for a file in the user's configuration folder. true when
// the file's folder is there.
bool PrepareSettingsFolder(const char* settingsPath);

// ---- Memory ----------------------------------------------------------------

// The argument table; null when the memory cannot be had.
int32_t* AllocateArgStates(int count);
void ReleaseArgStates(int32_t* states);

// ---- The main form (provided by the shell) ---------------------------------

// The owner of the dialogs: Form1. Asking for it makes no window; the window
// is made when the first dialog or the splash needs it.
WindowHandle MainWindow();

// Sets the interval of the timer that ends the program. Setting the interval
// it already has leaves its running count alone; 0 stops it.
void SetEndTimerInterval(uint32_t milliseconds);

// Makes the main form (the splash window) visible.
void ShowMainForm();

// Has the window system handle every pending message of the program.
void PumpMessages();

// ---- Observation -------------------------------------------------------------

// The dispatch tells each decision here as it makes it, so that a program that
// explains a run instead of performing it (pondel-check) reports what the real
// stages decided, not a second reading of the rules. The product ignores them.

// The pattern stage opened section: hasMask when its MaskStr1 is set, else
// the section ends the pattern list.
void ObservePatternSection(const char* section, bool hasMask);

// What one mask test found (MatchMask's 0 and 1, and the empty mask).
enum MaskTestResult {
    kMaskEnds = -1,  // the mask is empty: the section's masks end
    kMaskMatches = 0,
    kMaskDoesNotMatch = 1,
};

// Argument number argument (an index into argv), tested as name, met mask,
// the value of key in section.
void ObserveMaskTest(const char* section, int argument, const char* name, const char* key,
                     const char* mask, MaskTestResult result);

// What became of an argument offered to a file list.
enum ListAdd {
    kListUnfit = -1,  // the entry cannot fit even alone, or cannot be written as one
                      // argument: reported, the argument taken
    kListFull = 0,    // the list has no room left: it is started, the argument waits
    kListAdded = 1,   // the entry is in the list; the argument is taken
};

// Argument number argument was offered to the file list of section; entry is
// the text it was written as ("" when it was not added).
void ObserveListEntry(const char* section, int argument, const char* entry, ListAdd added);

// The launcher built commandLine from commandTemplate; section is the section
// in use, whose ExecPath and ExecState follow.
void ObserveCommand(const char* section, const char* commandTemplate, const char* commandLine);

// What the launcher's program choice found for the command it told last, and
// why (dispatch/program_choice.h).
struct ProgramChoiceAccount {
    ProgramFound found;
    const char* name;     // the program as the command line names it
    const char* program;  // the file found, a full path ("" unless found)
    // Windows: cmd.exe, which runs the batch file found (and is what starts);
    // null otherwise.
    const char* interpreter;
    // POSIX: the editor that stands in for notepad.exe, as its command; when
    // none was found, the ones looked for, in order; null when none.
    const char* standIn;
    // Windows: the name is an unquoted first token read past a space or tab.
    bool readPastBlank;
    // Windows: the name is the first piece of an unquoted first token, and a
    // longer piece of the command's own text (before the file list) names a
    // program too: that piece, most likely the one meant, which runs only
    // while the shorter one is missing; null when none.
    const char* longerPiece;
};

// The launcher chose the program of the command it told last: choice says
// what it found and why, start what it starts with showState. Told right
// before the start, or in its place when nothing is to start (choice.found
// not kProgramFound; start then holds what the command line would give:
// POSIX, its argument vector as the one run).
void ObserveProgramChoice(const ProgramChoiceAccount& choice, const ProgramStart& start,
                          int32_t showState);

#endif
