// The platform the fuzz targets link in place of a real one: the lead-byte
// test, switchable per input, and, for the targets that run the program's
// stages, a small world in memory (a settings file, a file system, dialogs
// answered by rule, started commands recorded). Without a world every other
// service of platform.h stops the target loudly, so a target that reaches the
// system by mistake shows it at once instead of fuzzing a stand-in.
#ifndef PONDEL_TESTS_FUZZ_FUZZ_PLATFORM_H
#define PONDEL_TESTS_FUZZ_FUZZ_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// 1: IsLeadByte answers as for code page 932 (0x81-0x9F, 0xE0-0xFC); 0: as
// for a code page without lead bytes (UTF-8, single-byte sets).
void SetShiftJisLeadBytes(bool on);

// One key of the settings file. Reads find the first key whose section and
// name equal the ones asked, A-Z without regard to case, whatever the path.
struct FuzzProfileKey {
    std::string section;
    std::string key;
    std::string value;
};

// What the file system knows of one path (compared byte for byte).
struct FuzzEntry {
    std::string path;
    PathKind kind;
    bool found;              // the file search finds its entry
    std::string storedName;  // when found: the name as stored
    std::string shortName;   // when found: "" or its short name
};

struct FuzzDialog {
    std::string text;  // the pieces joined
    std::string caption;
    MessageKind kind;
};

struct FuzzListEntry {
    std::string section;
    int argument;
    std::string entry;
    ListAdd added;
};

// A command the launcher would start (its program choice told), in order.
struct FuzzStart {
    std::string commandLine;             // as the launcher built it
    std::vector<std::string> arguments;  // what the program is given
    bool found;                          // a program was found: it is started
    int32_t showState;
    std::string directory;     // the directory changed to before it ("": the starting one)
    size_t listEntriesBefore;  // how many list entries had been observed before it
};

struct FuzzProfileWrite {
    std::string section;
    std::string key;
    std::string value;
    std::string path;
};

struct FuzzWorld {
    std::vector<FuzzProfileKey> profile;    // writes change it as the real service would
    // The path of every read, write and change count asked, in order.
    std::vector<std::string> profilePaths;
    std::vector<FuzzProfileWrite> writes;

    std::vector<FuzzEntry> entries;
    char separator = '\\';
    std::vector<std::string> directoryChanges;
    std::string currentDirectory;  // "" while it is the starting directory
    std::vector<std::string> foldersPrepared;  // after a Yes

    // Answers: OK for a notice; Yes or No to the creation question; OK (edit the
    // settings) or Cancel after a failed start.
    bool answerYes = false;
    bool answerEditAfterFailure = false;
    std::vector<FuzzDialog> dialogs;

    // The starts that fail, by their number from 0; every later one succeeds,
    // so a run that retries the settings editor after failures always ends.
    std::vector<bool> startFails;
    std::vector<FuzzStart> starts;
    std::string lastCommandLine;  // the command the launcher told last

    std::vector<FuzzListEntry> listEntries;
    std::vector<uint32_t> timerIntervals;
    int formShown = 0;
};

// The world the services use from now on; null: none (they stop the target).
void UseFuzzWorld(FuzzWorld* world);

// The world in use, for a service of the world kept in a file of its own;
// stops the target, naming service, when there is none.
FuzzWorld& CurrentFuzzWorld(const char* service);

// The folder a run starts in, as FullPathName joins a relative path to it:
// "/fuzz/" in a world of '/' separators, else "C:\\Fuzz\\".
std::string FuzzStartingDirectory();

// The world in use for the life of this object.
class FuzzWorldInUse {
public:
    explicit FuzzWorldInUse(FuzzWorld* world) { UseFuzzWorld(world); }
    FuzzWorldInUse(const FuzzWorldInUse&) = delete;
    FuzzWorldInUse& operator=(const FuzzWorldInUse&) = delete;
    ~FuzzWorldInUse() { UseFuzzWorld(nullptr); }
};

#endif
