// The fake platform the unit tests link instead of a real one: profile files
// in memory, scripted dialog answers, and a record of everything the program
// asked of the system.
#ifndef PONDEL_TESTS_UNIT_FAKE_PLATFORM_H
#define PONDEL_TESTS_UNIT_FAKE_PLATFORM_H

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

// One call of the observer, its texts joined: "mask Pattern1 2 a.txt MaskStr1 *.txt 0".
using FakeObservation = std::string;

struct FakeSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

struct FakeProfileFile {
    std::string path;
    std::vector<FakeSection> sections;
};

struct FakeWrite {
    std::string section, key, value, path;
};

// An edit of a settings file made by someone else while the run goes on:
// key=value is set in section right after the dispatch tells the
// observation `after`.
struct FakeEdit {
    FakeObservation after;
    std::string path, section, key, value;
};

struct FakeDialog {
    WindowHandle owner;
    std::string text;  // the pieces joined, as bytes
    std::string caption;
    MessageKind kind;
    MessageAnswer answer;
};

struct FakeEntry {
    std::string path;  // as the program asks for it (compared without regard to case)
    PathKind kind;     // kPathFile or kPathDirectory
    std::string storedName;
    std::string shortName;
};

struct FakeStart {
    std::string commandLine;  // as the launcher built it (and told the observer)
    int32_t showState;
    std::string directory;  // the current directory at the start
    // The launcher's account of its program choice (ProgramChoiceAccount).
    ProgramFound found;
    std::string name;
    std::string program;
    std::string interpreter;
    std::string standIn;
    bool readPastBlank;
    std::string longerPiece;
    // What StartProcess was given (ProgramStart), when it was asked: the
    // program that starts, its command line (Windows), each run's argument
    // vector, whether the runs wait at the terminal, and the environment
    // (POSIX).
    bool started;
    std::string startedProgram;
    std::string programCommandLine;
    std::vector<std::vector<std::string>> arguments;
    bool waitsAtTerminal;
    std::vector<std::string> environment;
};

// A desktop application for text files, as DesktopTextApplications gives it.
struct FakeApplication {
    std::string id;
    std::string exec;
    std::string name = "";
    std::string icon = "";
    bool terminal = false;
    std::string entryPath = "";
};

struct FakePlatform {
    std::vector<FakeProfileFile> files;
    std::vector<FakeWrite> writes;
    bool writesFail = false;
    bool writesLost = false;  // writes say they succeeded and change nothing
    std::string failingWriteKey;  // the writes of this key fail, the others not
    std::vector<FakeEdit> edits;
    std::vector<std::string> profileReads;  // "section key" of every read, in order
    // ProfileChangeCount's count: it changes with every file added, written
    // or edited; with newChangeCountEveryCall at every call, as on a platform
    // that cannot tell.
    uint64_t profileChanges = 0;
    bool newChangeCountEveryCall = false;

    bool shiftJis = true;  // lead bytes of code page 932, else none
    std::string language = "ja_JP";  // the user's language (UserLanguage)
    bool utf8 = false;     // the code page is UTF-8 (then shiftJis is false)

    std::deque<MessageAnswer> answers;  // the next dialogs' answers; none left: Escape
    std::vector<FakeDialog> dialogs;

    bool failAllocation = false;
    int argStatesAllocated = 0;
    int argStatesReleased = 0;

    std::vector<FakeEntry> entries;
    // Whole paths' short forms (ShortPathName), by path.
    std::vector<std::pair<std::string, std::string>> shortPaths;
    // What GetProfileAccess answers for a path; any other is readable.
    std::vector<std::pair<std::string, ProfileAccess>> profileAccess;
    std::string currentDirectory = "C:\\Work\\";
    // The current directories the system keeps for other drives ("=D:").
    std::vector<std::pair<char, std::string>> driveDirectories;
    std::vector<std::string> directoryChanges;
    std::vector<std::string> unenterable;  // folders a change to fails for
    // The current directory before the first change since the last return
    // to it (as the platforms keep it); changed: there was such a change.
    std::string startingDirectory;
    bool changed = false;
    bool returnFails = false;  // ReturnToStartingDirectory fails
    std::vector<std::string> noFullPath;   // paths FullPathName gives nothing for
    std::vector<FakeStart> starts;
    std::deque<bool> startResults;  // the next found starts' results; none left: started
    std::string lastCommandLine;    // the observed command line of the coming start
    // How programs are named and found (Windows: the system folders are
    // C:\Windows\System32 and C:\Windows, and batch files run through cmd.exe;
    // under WOW64 the native system folder is C:\Windows\Sysnative).
    ProgramNaming naming = kWindowsProgramNames;
    bool wow64 = false;
    std::string searchPath;  // PATH; "" when not set
    // How often the choice asked for PATH and for the current directory.
    int searchPathAsked = 0;
    int currentDirectoryAsked = 0;
    // Every path names a program that may start; else only the file entries
    // do, and those of notRunnable may not start.
    bool everyFileIsAProgram = true;
    std::vector<std::string> notRunnable;
    // The user's session, the program's environment (the editor variables,
    // a Pondel's mark) and the desktop's applications for text files.
    UserSession session = kNoSession;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<FakeApplication> textApplications;
    // Pairs of paths that name one program (SameProgramFile): a link, a copy.
    std::vector<std::pair<std::string, std::string>> samePrograms;
    std::vector<std::pair<int, std::string>> lostNames;  // argument, its name in UTF-8

    // The user's configuration folder; "" for none (as on Windows).
    std::string userConfigurationFolder;
    // Owners of paths; any other entry is the user's. A folder that
    // PrepareSettingsFolder makes gets preparedFolderOwner (another user may
    // have made it first).
    std::vector<std::pair<std::string, PathOwner>> owners;
    // Links: a path and where it leads (RealPath); any other path leads to
    // itself.
    std::vector<std::pair<std::string, std::string>> links;
    PathOwner preparedFolderOwner = kOwnerUser;
    std::vector<std::string> foldersPrepared;  // PrepareSettingsFolder's paths, in order
    size_t writesBeforeFolder = 0;  // how many writes came before the last folder was prepared

    std::vector<uint32_t> timerIntervals;
    int formShown = 0;
    int messagesPumped = 0;

    std::vector<FakeObservation> observations;  // what the dispatch told, in order

    void AddEntry(const std::string& path, PathKind kind, const std::string& storedName,
                  const std::string& shortName = "") {
        entries.push_back({path, kind, storedName, shortName});
    }
    // A profile file with the given "[section]" / "key=value" lines.
    void AddFile(const std::string& path, const std::vector<std::string>& lines);
    // The value in a file, or null when the key is missing.
    const std::string* Value(const std::string& path, const std::string& section,
                             const std::string& key) const;
};

// The one fake, reset before every test.
FakePlatform& Fake();
void ResetFake();

// The window handle the fake reports for Form1.
WindowHandle FakeMainWindow();

#endif
