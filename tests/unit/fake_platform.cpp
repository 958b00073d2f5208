// The fake platform: in-memory profile files with the lookup rules of the real
// ones (first section and key of a name, names without regard to case),
// dialogs answered from a script, and the dispatch's observations as texts.
#include "fake_platform.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "text/mime_applications.h"
#include "text/windows_path.h"

namespace {

// Held by pointer so that ResetFake can replace the whole state at once instead of clearing it
// field by field.
FakePlatform* gFake = new FakePlatform();

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool Listed(const std::vector<std::string>& paths, const char* path) {
    for (const std::string& listed : paths) {
        if (SameName(listed, path)) {
            return true;
        }
    }
    return false;
}

// Unlike FindEntry, this compares with regard to case. The pointer leads into the files vector, so
// adding a file may invalidate it.
FakeProfileFile* FindFile(const char* path) {
    for (FakeProfileFile& file : gFake->files) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

// The pointer leads into the stored text and lasts until the file list, section or key changes.
const std::string* FindValue(const FakeProfileFile& file, const char* section, const char* key) {
    for (const FakeSection& s : file.sections) {
        if (!SameName(s.name, section)) {
            continue;
        }
        for (const auto& entry : s.keys) {
            if (SameName(entry.first, key)) {
                return &entry.second;
            }
        }
        // The first section of the name decides, even when the key is missing there. With [A] x=1
        // followed by another [A] y=2, asking for y in A gives null.
        return nullptr;
    }
    return nullptr;
}

// Sets key=value in section of file, as a write does.
void SetValue(FakeProfileFile* file, const char* section, const char* key, const char* value) {
    // Counted before the lookup, so writing the value a key already has also moves the count.
    ++gFake->profileChanges;
    for (FakeSection& s : file->sections) {
        if (!SameName(s.name, section)) {
            continue;
        }
        for (auto& entry : s.keys) {
            if (SameName(entry.first, key)) {
                entry.second = value;
                return;
            }
        }
        // The key joins the first section of that name, the one FindValue reads. Were it added to
        // a later duplicate section, the new value could not be read back.
        s.keys.emplace_back(key, value);
        return;
    }
    file->sections.push_back({section, {{key, value}}});
}

// Records what the dispatch told, then makes the edits that wait for it.
void Observe(const FakeObservation& observation) {
    // Recorded before the edits are made, so a test sees the observation even when no edit waits
    // for it.
    gFake->observations.push_back(observation);
    // An edit stays in the list once made, so it is made again whenever the same text is told
    // again, as "pattern Pattern1 1" can be on a second walk.
    for (const FakeEdit& edit : gFake->edits) {
        // An edit of a file that does not exist is skipped; WriteProfileText, in contrast, creates
        // the file.
        FakeProfileFile* file = edit.after == observation ? FindFile(edit.path.c_str()) : nullptr;
        if (file != nullptr) {
            SetValue(file, edit.section.c_str(), edit.key.c_str(), edit.value.c_str());
        }
    }
}

// The answer a dialog gets when the script has run out: No for yes/no, Cancel for OK/Cancel, and
// OK for the kinds that are left.
MessageAnswer EscapeAnswer(MessageKind kind) {
    return kind == kQuestionYesNo ? kAnswerNo : kind == kStopOkCancel ? kAnswerCancel : kAnswerOk;
}

}  // namespace

FakePlatform& Fake() { return *gFake; }

// Ends the life of whatever was borrowed from the old fake: references from Fake(), pointers from
// Value, EnvironmentValue or ProgramSearchPath.
void ResetFake() {
    delete gFake;
    gFake = new FakePlatform();
}

// An arbitrary non-null value that is just compared and passed on; nothing here dereferences it.
WindowHandle FakeMainWindow() { return reinterpret_cast<WindowHandle>(0x4F1); }

// The first line has to be a section, since key lines go to the last section opened and back()
// needs one. Key lines need an equals sign.
void FakePlatform::AddFile(const std::string& path, const std::vector<std::string>& lines) {
    FakeProfileFile file;
    file.path = path;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            // Drops the first and last character: "[Pondel]" has 8, so 6 are taken from position
            // 1, giving "Pondel".
            file.sections.push_back({line.substr(1, line.size() - 2), {}});
        } else {
            // Splits at the first equals sign, so a value may hold more of them: "ExecProg=a.exe
            // x=1" gives the value "a.exe x=1", and "ExecProg=" an empty one.
            size_t equals = line.find('=');
            file.sections.back().keys.emplace_back(line.substr(0, equals),
                                                   line.substr(equals + 1));
        }
    }
    files.push_back(file);
    ++profileChanges;
}

// Lets a test look into a file without leaving a trace in profileReads, which ReadProfileText
// would.
const std::string* FakePlatform::Value(const std::string& path, const std::string& section,
                                       const std::string& key) const {
    for (const FakeProfileFile& file : files) {
        if (file.path == path) {
            return FindValue(file, section.c_str(), key.c_str());
        }
    }
    return nullptr;
}

// The read is recorded even when the file or key is missing. outSize must be at least 1, for the
// terminating null. A key that exists with an empty value gives the empty text, not def.
void ReadProfileText(const char* section, const char* key, const char* def, char* out,
                     size_t outSize, const char* path) {
    gFake->profileReads.push_back(std::string(section) + " " + key);
    const FakeProfileFile* file = FindFile(path);
    const std::string* value = file != nullptr ? FindValue(*file, section, key) : nullptr;
    std::string text = value != nullptr ? *value : def;
    // Cuts to what fits before the null: with outSize 4, "abcdef" becomes "abc".
    if (text.size() > outSize - 1) {
        text.resize(outSize - 1);
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

// Reads through ReadProfileText, so the read is recorded as well. A missing and an empty value
// both give def, but text without leading digits gives 0: "12x" is 12 and "x" is 0.
int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    char text[64];
    ReadProfileText(section, key, "", text, sizeof(text), path);
    if (text[0] == '\0') {
        return def;
    }
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// The attempt is recorded first, so writes also holds those that fail or are lost. A test that
// wants to know what was stored has to ask Value.
bool WriteProfileText(const char* section, const char* key, const char* value, const char* path) {
    gFake->writes.push_back({section, key, value, path});
    if (gFake->writesFail || gFake->failingWriteKey == key) {
        return false;
    }
    // A lost write also leaves the change count as it was, so a caller cannot notice the loss from
    // ProfileChangeCount.
    if (gFake->writesLost) {
        return true;
    }
    FakeProfileFile* file = FindFile(path);
    if (file == nullptr) {
        gFake->files.push_back({path, {}});
        // Taken from the vector after the push, because growing it may move the files.
        file = &gFake->files.back();
    }
    SetValue(file, section, key, value);
    return true;
}

// Does not look whether the file exists: a path without a given answer is readable even when no
// such file was added.
ProfileAccess GetProfileAccess(const char* path) {
    for (const auto& access : gFake->profileAccess) {
        if (access.first == path) {
            return access.second;
        }
    }
    return kProfileReadable;
}

// One count serves all files, so a change to one looks like a change to any other.
uint64_t ProfileChangeCount(const char*) {
    return gFake->newChangeCountEveryCall ? ++gFake->profileChanges : gFake->profileChanges;
}

// 0x8F is a lead byte, while 0xA5, a half-width katakana, lies between the two ranges and stands
// alone.
bool IsLeadByte(unsigned char byte) {
    return gFake->shiftJis && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

// Starts from the Escape answer and lets the script replace it. A scripted answer is not checked
// against the kind, so a test must script one the dialog can give.
MessageAnswer ShowMessage(WindowHandle owner, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind) {
    FakeDialog dialog{owner, "", caption, kind, EscapeAnswer(kind)};
    for (int i = 0; i < pieceCount; ++i) {
        dialog.text += pieces[i].bytes;
    }
    if (!gFake->answers.empty()) {
        dialog.answer = gFake->answers.front();
        gFake->answers.pop_front();
    }
    gFake->dialogs.push_back(dialog);
    return dialog.answer;
}

// The numbers are left uninitialised, so the caller has to fill them before reading. A refused
// allocation is not counted.
int32_t* AllocateArgStates(int count) {
    if (gFake->failAllocation || count <= 0) {
        return nullptr;
    }
    ++gFake->argStatesAllocated;
    return new int32_t[static_cast<size_t>(count)];
}

// Null is accepted and not counted, so the allocated and released counts of a run without leaks
// are equal.
void ReleaseArgStates(int32_t* states) {
    if (states != nullptr) {
        ++gFake->argStatesReleased;
    }
    delete[] states;
}

WindowHandle MainWindow() { return FakeMainWindow(); }

void SetEndTimerInterval(uint32_t milliseconds) { gFake->timerIntervals.push_back(milliseconds); }

void ShowMainForm() { ++gFake->formShown; }

void PumpMessages() { ++gFake->messagesPumped; }

namespace {

const FakeEntry* FindEntry(const char* path) {
    for (const FakeEntry& entry : gFake->entries) {
        if (strcasecmp(entry.path.c_str(), path) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// Looks at the entries alone: a profile file from AddFile is missing here unless AddEntry names it
// too.
PathKind GetPathKind(const char* path) {
    const FakeEntry* entry = FindEntry(path);
    return entry != nullptr ? entry->kind : kPathMissing;
}

// Both buffers must be large enough, as no size is passed. An entry with no short name still
// succeeds and gives an empty shortName; an entry with no stored name fails.
bool FindEntryNames(const char* path, char* longName, char* shortName) {
    const FakeEntry* entry = FindEntry(path);
    if (entry == nullptr || entry->storedName.empty()) {
        return false;
    }
    std::strcpy(longName, entry->storedName.c_str());
    std::strcpy(shortName, entry->shortName.c_str());
    return true;
}

char PathSeparator() { return '\\'; }

// Counts profile files too, unlike GetPathKind; their path must match in case, an entry's need
// not.
bool EntryExists(const char* path) { return FindEntry(path) != nullptr || FindFile(path) != nullptr; }

// The given owners come first, so a path can have an owner without having an entry.
PathOwner GetPathOwner(const char* path) {
    for (const auto& owned : gFake->owners) {
        if (strcasecmp(owned.first.c_str(), path) == 0) {
            return owned.second;
        }
    }
    return EntryExists(path) ? kOwnerUser : kOwnerMissing;
}

// The result is a strdup copy that is released with free. One link is followed: its target is not
// looked up again.
char* RealPath(const char* path) {
    for (const auto& link : gFake->links) {
        if (strcasecmp(link.first.c_str(), path) == 0) {
            return strdup(link.second.c_str());
        }
    }
    return strdup(path);
}

bool ChangeCurrentDirectory(const char* path) {
    // Recorded before the outcome is known, so failed changes are listed as well.
    gFake->directoryChanges.push_back(path);
    if (!gFake->changed) {
        gFake->startingDirectory = gFake->currentDirectory;
        gFake->changed = true;
    }
    // Only absolute folders exist in the fake: a quoted one fails as it does on Windows.
    if (path[0] == '"' || Listed(gFake->unenterable, path)) {
        return false;
    }
    gFake->currentDirectory = path;
    return true;
}

bool ReturnToStartingDirectory() {
    // With no change to undo this succeeds even when returnFails is set.
    if (!gFake->changed) {
        return true;
    }
    if (gFake->returnFails) {
        return false;
    }
    gFake->currentDirectory = gFake->startingDirectory;
    gFake->changed = false;
    return true;
}

// path as Windows reads it in the fake's current directory, by the real
// grammar.
char* FullPathName(const char* path) {
    if (Listed(gFake->noFullPath, path)) {
        return nullptr;
    }
    char full[4096];
    // DriveCurrentDirectory supplies the folder for paths relative to another drive. A path the
    // grammar refuses, or that does not fit in full, gives null.
    return ReadWindowsPath(gFake->currentDirectory.c_str(), path, &DriveCurrentDirectory, full,
                           sizeof(full))
               ? strdup(full)
               : nullptr;
}

char* ShortPathName(const char* path) {
    for (const auto& shortPath : gFake->shortPaths) {
        if (strcasecmp(shortPath.first.c_str(), path) == 0) {
            return strdup(shortPath.second.c_str());
        }
    }
    return nullptr;
}

// The limit of 260 includes the terminating null, so 259 characters fit and 260 do not.
bool FitsSystemPathLimit(const char* path) { return std::strlen(path) < 260; }

UserSession CurrentSession() { return gFake->session; }

const char* EnvironmentValue(const char* name) {
    for (const auto& variable : gFake->environment) {
        if (variable.first == name) {
            return variable.second.c_str();
        }
    }
    return nullptr;
}

// The records are built in a local vector and handed out through PackedApplications, since the
// vector ends with this call.
DesktopApplication* DesktopTextApplications(int* count) {
    std::vector<DesktopApplication> applications(gFake->textApplications.size());
    for (size_t i = 0; i < applications.size(); ++i) {
        const FakeApplication& given = gFake->textApplications[i];
        DesktopApplication& entry = applications[i];
        std::snprintf(entry.id, sizeof(entry.id), "%s", given.id.c_str());
        // Borrowed from the fake's own text, whereas the other texts are copied into fixed arrays
        // and cut to fit.
        entry.exec = given.exec.c_str();
        std::snprintf(entry.name, sizeof(entry.name), "%s", given.name.c_str());
        std::snprintf(entry.icon, sizeof(entry.icon), "%s", given.icon.c_str());
        std::snprintf(entry.entryPath, sizeof(entry.entryPath), "%s", given.entryPath.c_str());
        entry.terminal = given.terminal;
    }
    *count = static_cast<int>(applications.size());
    return PackedApplications(applications.data(), *count);
}

bool SameProgramFile(const char* path, const char* otherPath) {
    if (std::strcmp(path, otherPath) == 0) {
        return true;
    }
    for (const auto& same : gFake->samePrograms) {
        // A pair counts in either order, but pairs are not chained: A with B and B with C do not
        // make A and C one program.
        if ((same.first == path && same.second == otherPath) ||
            (same.first == otherPath && same.second == path)) {
            return true;
        }
    }
    return false;
}

// The table and its texts are static, so a result holds until the next call, which rebuilds both
// from the current environment.
char* const* ProgramEnvironment() {
    static std::vector<std::string> entries;
    static std::vector<char*> table;
    entries.clear();
    for (const auto& variable : gFake->environment) {
        entries.push_back(variable.first + "=" + variable.second);
    }
    table.clear();
    // The pointers are taken once entries is complete; taken while it grew, they could be left
    // pointing at moved strings.
    for (std::string& entry : entries) {
        table.push_back(&entry[0]);
    }
    table.push_back(nullptr);
    return table.data();
}

char* CurrentDirectoryPath() {
    // Counted so that a test can tell how often the choice asked, not just what it got.
    ++gFake->currentDirectoryAsked;
    return strdup(gFake->currentDirectory.c_str());
}

ProgramNaming SystemProgramNaming() { return gFake->naming; }

char* DriveCurrentDirectory(char drive) {
    for (const auto& kept : gFake->driveDirectories) {
        if (kept.first == drive) {
            return strdup(kept.second.c_str());
        }
    }
    return nullptr;
}

// The system folders exist under Windows naming alone, and the native one needs wow64 besides.
// Null tells the caller to leave that folder out.
const char* SystemFolderPath(SystemFolder folder) {
    if (gFake->naming != kWindowsProgramNames) {
        return nullptr;
    }
    switch (folder) {
        case kSystemFolder:
            return "C:\\Windows\\System32";
        case kWindowsFolder:
            return "C:\\Windows";
        case kNativeSystemFolder:
            return gFake->wow64 ? "C:\\Windows\\Sysnative" : nullptr;
    }
    return nullptr;
}

const char* ProgramSearchPath() {
    // Counted before the answer, so asking while PATH is not set counts as well.
    ++gFake->searchPathAsked;
    return gFake->searchPath.empty() ? nullptr : gFake->searchPath.c_str();
}

ProgramFileKind GetProgramFileKind(const char* path) {
    // Comes first and is on by default, so notRunnable and the entries matter only in a test that
    // switches it off.
    if (gFake->everyFileIsAProgram) {
        return kProgramFile;
    }
    for (const std::string& notRunnable : gFake->notRunnable) {
        if (notRunnable == path) {
            return kFileNotRunnable;
        }
    }
    return GetPathKind(path) == kPathFile ? kProgramFile : kNoProgramFile;
}

// Opens the record of a start, which StartProcess completes if it is asked. The command line comes
// from the preceding ObserveCommand, and optional texts that are null are stored as empty.
void ObserveProgramChoice(const ProgramChoiceAccount& choice, const ProgramStart&,
                          int32_t showState) {
    gFake->starts.push_back({gFake->lastCommandLine,
                             showState,
                             gFake->currentDirectory,
                             choice.found,
                             choice.name,
                             choice.program,
                             choice.interpreter != nullptr ? choice.interpreter : "",
                             choice.standIn != nullptr ? choice.standIn : "",
                             choice.readPastBlank,
                             choice.longerPiece != nullptr ? choice.longerPiece : "",
                             false,
                             "",
                             "",
                             {},
                             false,
                             {}});
    Observe(std::string("choice ") + choice.name + " " + std::to_string(choice.found) + " " +
            choice.program);
}

bool StartProcess(const ProgramStart& start, int32_t) {
    // The last record must still be open. An empty list or a second start after one choice fails
    // the test, and returning here keeps an earlier record from being overwritten.
    if (gFake->starts.empty() || gFake->starts.back().started) {
        ADD_FAILURE() << "a start without its choice told";
        return false;
    }
    FakeStart& record = gFake->starts.back();
    // Means that the start was asked for: it stays true when the scripted result below is false.
    record.started = true;
    record.startedProgram = start.program;
    record.programCommandLine = start.commandLine != nullptr ? start.commandLine : "";
    // Null arguments leave the list empty. Otherwise there is one vector for each run, read up to
    // its null end: two runs of one file each give two vectors.
    for (int run = 0; start.arguments != nullptr && run < start.runs; ++run) {
        std::vector<std::string> argv;
        for (char* const* argument = start.arguments[run]; *argument != nullptr; ++argument) {
            argv.push_back(*argument);
        }
        record.arguments.push_back(argv);
    }
    record.waitsAtTerminal = start.waitsAtTerminal;
    for (char* const* entry = start.environment; entry != nullptr && *entry != nullptr; ++entry) {
        record.environment.push_back(*entry);
    }
    if (gFake->startResults.empty()) {
        return true;
    }
    bool result = gFake->startResults.front();
    gFake->startResults.pop_front();
    return result;
}

bool CodePageIsUtf8() { return gFake->utf8; }

// Cuts a language name that does not fit to size - 1 characters and ends it with a null.
void UserLanguage(char* out, size_t size) {
    std::snprintf(out, size, "%s", gFake->language.c_str());
}

// The fake's lost names are given by the run's own argument numbers.
void MapRunArguments(const int*, int) {}

const char* LostArgumentName(int argument) {
    for (const auto& lost : gFake->lostNames) {
        if (lost.first == argument) {
            return lost.second.c_str();
        }
    }
    return nullptr;
}

// The caller owns the copy; null stands for no such folder.
char* UserConfigurationFolder() {
    return gFake->userConfigurationFolder.empty() ? nullptr
                                                   : strdup(gFake->userConfigurationFolder.c_str());
}

bool PrepareSettingsFolder(const char* settingsPath) {
    gFake->foldersPrepared.push_back(settingsPath);
    std::string folder = settingsPath;
    // Cuts at the last backslash: C:\U\Pondel.ini gives C:\U. The owner is appended and
    // GetPathOwner takes the first match, so an owner the test gave that folder earlier still
    // holds.
    gFake->owners.emplace_back(folder.substr(0, folder.rfind('\\')), gFake->preparedFolderOwner);
    // Lets a test check that the folder was prepared before the first write: the value is then 0.
    // Failed writes count too.
    gFake->writesBeforeFolder = gFake->writes.size();
    return !gFake->writesFail;
}

void ObservePatternSection(const char* section, bool hasMask) {
    Observe(std::string("pattern ") + section + " " + (hasMask ? "1" : "0"));
}

// The result is told as its number. An empty mask leaves two blanks in a row, as in "MaskStr3
// -1", and expected texts must keep both.
void ObserveMaskTest(const char* section, int argument, const char* name, const char* key,
                     const char* mask, MaskTestResult result) {
    Observe(std::string("mask ") + section + " " +
                                  std::to_string(argument) + " " + name + " " + key + " " +
                                  mask + " " + std::to_string(result));
}

void ObserveListEntry(const char* section, int argument, const char* entry, ListAdd added) {
    Observe(std::string("entry ") + section + " " +
                                  std::to_string(argument) + " " + entry + " " +
                                  std::to_string(added));
}

void ObserveCommand(const char* section, const char* commandTemplate, const char* commandLine) {
    // Kept for ObserveProgramChoice, which is not given the command line, so the command has to be
    // told before its choice.
    gFake->lastCommandLine = commandLine;
    Observe(std::string("command ") + section + " " + commandTemplate +
                                  " | " + commandLine);
}
