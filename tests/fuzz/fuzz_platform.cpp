// The fuzz targets' platform: IsLeadByte follows SetShiftJisLeadBytes; every
// other service answers from the world in use (fuzz_platform.h), and aborts
// with its name when there is none, as a link-time stub for what the fuzzed
// text functions must never need.
#include "fuzz_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"

namespace {

bool gShiftJis = false;
FuzzWorld* gWorld = nullptr;

int gWindow;  // its address is the main window's handle

[[noreturn]] void NotAvailable(const char* service) {
    std::fprintf(stderr, "fuzz platform: %s was called; the fuzz targets have no system\n",
                 service);
    std::abort();
}

FuzzWorld& World(const char* service) {
    if (gWorld == nullptr) {
        NotAvailable(service);
    }
    return *gWorld;
}

bool SameName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && EqualsIgnoringAsciiCase(a.c_str(), b);
}

FuzzProfileKey* FindKey(FuzzWorld& world, const char* section, const char* key) {
    for (FuzzProfileKey& entry : world.profile) {
        if (SameName(entry.section, section) && SameName(entry.key, key)) {
            return &entry;
        }
    }
    return nullptr;
}

const FuzzEntry* FindEntry(FuzzWorld& world, const char* path) {
    for (const FuzzEntry& entry : world.entries) {
        if (entry.path == path) {
            return &entry;
        }
    }
    return nullptr;
}

// As the profile service cuts a value: whole characters, at most outSize-1 bytes.
void CopyCut(const char* text, char* out, size_t outSize) {
    size_t used = 0;
    while (text[used] != '\0' && used + CharacterLength(text, used) <= outSize - 1) {
        used += CharacterLength(text, used);
    }
    std::memcpy(out, text, used);
    out[used] = '\0';
}

// A decimal number as the profile service reads one: an optional sign, then
// digits, modulo 2^32.
int32_t ParseDecimal(const std::string& text) {
    size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    uint32_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

void SetShiftJisLeadBytes(bool on) { gShiftJis = on; }

FuzzWorld& CurrentFuzzWorld(const char* service) { return World(service); }

void UseFuzzWorld(FuzzWorld* world) { gWorld = world; }

bool IsLeadByte(unsigned char byte) {
    return gShiftJis && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

void ReadProfileText(const char* section, const char* key, const char* def, char* out,
                     size_t outSize, const char* path) {
    FuzzWorld& world = World("ReadProfileText");
    world.profilePaths.push_back(path);
    const FuzzProfileKey* found = FindKey(world, section, key);
    CopyCut(found != nullptr ? found->value.c_str() : def, out, outSize);
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    FuzzWorld& world = World("ReadProfileInt");
    world.profilePaths.push_back(path);
    const FuzzProfileKey* found = FindKey(world, section, key);
    return found != nullptr ? ParseDecimal(found->value) : def;
}

// Only the program's own writes change the world's settings.
uint64_t ProfileChangeCount(const char* path) {
    FuzzWorld& world = World("ProfileChangeCount");
    world.profilePaths.push_back(path);
    return world.writes.size();
}

ProfileAccess GetProfileAccess(const char* path) {
    World("GetProfileAccess").profilePaths.push_back(path);
    return kProfileReadable;
}

bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    FuzzWorld& world = World("WriteProfileText");
    world.profilePaths.push_back(path);
    world.writes.push_back({section, key, value, path});
    FuzzProfileKey* found = FindKey(world, section, key);
    if (found != nullptr) {
        found->value = value;
    } else {
        world.profile.push_back({section, key, value});
    }
    return true;
}

MessageAnswer ShowMessage(WindowHandle owner, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind) {
    FuzzWorld& world = World("ShowMessage");
    if (owner != MainWindow()) {
        NotAvailable("ShowMessage without the main window as its owner");
    }
    FuzzDialog dialog{"", caption, kind};
    for (int i = 0; i < pieceCount; ++i) {
        dialog.text += pieces[i].bytes;
    }
    world.dialogs.push_back(dialog);
    switch (kind) {
        case kQuestionYesNo:
            return world.answerYes ? kAnswerYes : kAnswerNo;
        case kStopOkCancel:
            return world.answerEditAfterFailure ? kAnswerOk : kAnswerCancel;
        default:
            return kAnswerOk;
    }
}

PathKind GetPathKind(const char* path) {
    const FuzzEntry* entry = FindEntry(World("GetPathKind"), path);
    return entry != nullptr ? entry->kind : kPathMissing;
}

bool FindEntryNames(const char* path, char* longName, char* shortName) {
    const FuzzEntry* entry = FindEntry(World("FindEntryNames"), path);
    longName[0] = '\0';
    shortName[0] = '\0';
    // A name that does not fit counts as not found, as the service promises.
    if (entry == nullptr || entry->kind == kPathMissing || !entry->found ||
        entry->storedName.size() >= kEntryNameSize || entry->shortName.size() >= kEntryNameSize) {
        return false;
    }
    std::memcpy(longName, entry->storedName.c_str(), entry->storedName.size() + 1);
    std::memcpy(shortName, entry->shortName.c_str(), entry->shortName.size() + 1);
    return true;
}

char PathSeparator() { return World("PathSeparator").separator; }

bool ChangeCurrentDirectory(const char* path) {
    FuzzWorld& world = World("ChangeCurrentDirectory");
    world.directoryChanges.push_back(path);
    world.currentDirectory = path;
    return true;
}

bool ReturnToStartingDirectory() {
    World("ReturnToStartingDirectory").currentDirectory.clear();
    return true;
}

char* FullPathName(const char* path) {
    return strdup((FuzzStartingDirectory() + path).c_str());
}

// The world's names have no short forms and no length limit.
char* ShortPathName(const char*) {
    World("ShortPathName");
    return nullptr;
}

bool FitsSystemPathLimit(const char*) {
    World("FitsSystemPathLimit");
    return true;
}

PathOwner GetPathOwner(const char* path) {
    return EntryExists(path) ? kOwnerUser : kOwnerMissing;
}

char* RealPath(const char* path) { return strdup(path); }

bool EntryExists(const char* path) {
    const FuzzEntry* entry = FindEntry(World("EntryExists"), path);
    return entry != nullptr && entry->kind != kPathMissing;
}

// The world's settings place is beside the program, as on Windows; a folder
// is prepared only after a Yes, and recorded.
char* UserConfigurationFolder() {
    World("UserConfigurationFolder");
    return nullptr;
}

bool PrepareSettingsFolder(const char* settingsPath) {
    World("PrepareSettingsFolder").foldersPrepared.push_back(settingsPath);
    return true;
}

std::string FuzzStartingDirectory() {
    return World("FuzzStartingDirectory").separator == '/' ? "/fuzz/" : "C:\\Fuzz\\";
}

char* CurrentDirectoryPath() {
    FuzzWorld& world = World("CurrentDirectoryPath");
    return strdup(world.currentDirectory.empty() ? FuzzStartingDirectory().c_str()
                                                 : world.currentDirectory.c_str());
}

// The world names programs as POSIX does, with every program there: the
// targets fuzz the stages, and each start's result is the world's own.
ProgramNaming SystemProgramNaming() {
    World("SystemProgramNaming");
    return kPosixProgramNames;
}

const char* SystemFolderPath(SystemFolder) { return nullptr; }

char* DriveCurrentDirectory(char) { return nullptr; }

const char* ProgramSearchPath() { return nullptr; }

ProgramFileKind GetProgramFileKind(const char*) { return kProgramFile; }

UserSession CurrentSession() { return kNoSession; }

const char* EnvironmentValue(const char*) { return nullptr; }

DesktopApplication* DesktopTextApplications(int* count) {
    *count = 0;
    return nullptr;
}

bool SameProgramFile(const char*, const char*) { return false; }

char* const* ProgramEnvironment() {
    static char* const kNone[] = {nullptr};
    return kNone;
}

// A start of the command the launcher told last, as its program choice told
// it: the world's starts fail by their number.
bool StartProcess(const ProgramStart&, int32_t) {
    FuzzWorld& world = World("StartProcess");
    FUZZ_CHECK(!world.starts.empty() && world.starts.back().found);
    const size_t number = world.starts.size() - 1;
    return number >= world.startFails.size() || !world.startFails[number];
}

int32_t* AllocateArgStates(int count) {
    World("AllocateArgStates");
    return new int32_t[static_cast<size_t>(count)];
}

void ReleaseArgStates(int32_t* states) {
    World("ReleaseArgStates");
    delete[] states;
}

WindowHandle MainWindow() {
    World("MainWindow");
    return &gWindow;
}

void SetEndTimerInterval(uint32_t milliseconds) {
    World("SetEndTimerInterval").timerIntervals.push_back(milliseconds);
}

void ShowMainForm() { ++World("ShowMainForm").formShown; }

void PumpMessages() { World("PumpMessages"); }

void ObservePatternSection(const char*, bool) { World("ObservePatternSection"); }

// The world is a system whose code page has no UTF-8 and whose names lose no
// character.
bool CodePageIsUtf8() { return false; }

// The world's user reads Japanese, the language of the program's own texts.
void UserLanguage(char* out, size_t size) { std::snprintf(out, size, "ja"); }

void MapRunArguments(const int*, int) {}

const char* LostArgumentName(int) {
    World("LostArgumentName");
    return nullptr;
}

void ObserveMaskTest(const char*, int, const char*, const char*, const char*, MaskTestResult) {
    World("ObserveMaskTest");
}

void ObserveListEntry(const char* section, int argument, const char* entry, ListAdd added) {
    World("ObserveListEntry").listEntries.push_back({section, argument, entry, added});
}

void ObserveCommand(const char*, const char*, const char* commandLine) {
    World("ObserveCommand").lastCommandLine = commandLine;
}

// Every command the launcher would start, found or not: its command line,
// what its program is given (the argument vector of its one run), and
// whether a program was found for it.
void ObserveProgramChoice(const ProgramChoiceAccount& choice, const ProgramStart& start,
                          int32_t showState) {
    FuzzWorld& world = World("ObserveProgramChoice");
    FuzzStart started{world.lastCommandLine, {}, choice.found == kProgramFound, showState,
                      world.currentDirectory, world.listEntries.size()};
    for (char* const* argument = start.arguments != nullptr ? start.arguments[0] : nullptr;
         argument != nullptr && *argument != nullptr; ++argument) {
        started.arguments.push_back(*argument);
    }
    world.starts.push_back(started);
}
