// From the record to the explanation. Pattern sections are tried again and
// again (with SingleProc 0 a section is visited once per file it takes), so a
// file meets the same masks several times; a visit that repeats the one
// before it is told once.
#include "check/explain/explanation.h"

#include "check/program_search.h"
#include "settings/settings_names.h"
#include "text/windows_command_line.h"

namespace {

struct Builder {
    Explanation* out;
    int firstFile;                                  // the argument of the first file
    std::vector<std::vector<MaskTest>> visits;      // per file, the visit going on
    std::vector<std::vector<MaskTest>> lastVisits;  // per file, the visit told last
    std::vector<int> pending;                       // files of the list being built
    std::string pendingSection;
};

// The index of the file story of argument; -1 when it is no file.
long FileIndex(const Builder& b, int argument) {
    const long f = argument - b.firstFile;
    return f >= 0 && f < static_cast<long>(b.out->files.size()) ? f : -1;
}

bool SameVisit(const std::vector<MaskTest>& a, const std::vector<MaskTest>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].mask != b[i].mask ||
            a[i].result != b[i].result) {
            return false;
        }
    }
    return true;
}

// Ends the visit going on for file f: told unless it repeats the last one.
void EndVisit(Builder& b, size_t f) {
    std::vector<MaskTest>& visit = b.visits[f];
    if (visit.empty()) {
        return;
    }
    if (!SameVisit(visit, b.lastVisits[f])) {
        std::vector<MaskTest>& tests = b.out->files[f].tests;
        tests.insert(tests.end(), visit.begin(), visit.end());
        b.lastVisits[f] = visit;
    }
    visit.clear();
}

void OnMask(Builder& b, const Recorded& e) {
    long f = FileIndex(b, e.argument);
    if (f < 0) {
        return;
    }
    if (e.maskKey == kKeyFirstMask) {
        EndVisit(b, static_cast<size_t>(f));
    }
    b.out->files[static_cast<size_t>(f)].testedName = e.testedName;
    b.visits[static_cast<size_t>(f)].push_back({e.section, e.maskKey, e.mask, e.maskResult});
}

void OnPattern(Builder& b, const Recorded& e) {
    if (e.hasMask) {
        return;
    }
    for (size_t f = 0; f < b.out->files.size(); ++f) {
        FileStory& file = b.out->files[f];
        if (file.takenBy.empty() && file.patternsEnd.empty()) {
            file.patternsEnd = e.section;
        }
    }
}

void OnEntry(Builder& b, const Recorded& e) {
    long f = FileIndex(b, e.argument);
    if (f < 0 || e.added == kListFull) {
        return;
    }
    FileStory& file = b.out->files[static_cast<size_t>(f)];
    file.takenBy = e.section;
    if (e.added == kListUnfit) {
        file.notPassedOn = true;
        return;
    }
    file.entry = e.entry;
    b.pending.push_back(e.argument);
    b.pendingSection = e.section;
}

void OnCommand(Builder& b, const Recorded& e) {
    CommandStory command;
    command.number = static_cast<int>(b.out->commands.size()) + 1;
    command.files = b.pending;
    command.takenBy = b.pending.empty() ? std::string() : b.pendingSection;
    command.sectionInUse = e.section;
    command.commandTemplate = e.commandTemplate;
    command.commandLine = e.commandLine;
    for (int argument : b.pending) {
        b.out->files[static_cast<size_t>(FileIndex(b, argument))].command = command.number;
    }
    b.pending.clear();
    b.out->commands.push_back(command);
}

void OnDirectory(Builder& b, const Recorded& e) {
    if (b.out->commands.empty()) {
        return;
    }
    CommandStory& command = b.out->commands.back();
    command.directoryAsked = e.directoryAsked;
    command.directoryChanged = e.directoryChanged;
}

// The argument vector the system reads from commandLine.
std::vector<std::string> ArgumentVector(const std::string& commandLine) {
    std::vector<std::string> argv;
    WindowsArguments arguments;
    if (SplitWindowsArguments(commandLine.c_str(), &arguments)) {
        for (int i = 0; i < arguments.count; ++i) {
            argv.push_back(arguments.values[i]);
        }
        ReleaseWindowsArguments(&arguments);
    }
    return argv;
}

void OnStart(Builder& b, const Recorded& e) {
    if (b.out->commands.empty()) {
        return;
    }
    // A command is told where it starts: after the Debug message that comes
    // before its start, before the message of a failed start.
    b.out->steps.push_back({true, b.out->commands.size() - 1});
    CommandStory& command = b.out->commands.back();
    command.directory = e.startDirectory;
    command.showState = e.showState;
    command.search = e.search;
    if (!StartsWithArgumentVector()) {
        return;
    }
    command.argv = ArgumentVector(e.commandLine);
    command.laterArgv.clear();
    for (const std::string& line : e.laterRuns) {
        command.laterArgv.push_back(ArgumentVector(line));
    }
}

}  // namespace

void Explain(const Recording& recording, int argc, char** argv, int firstFile,
             Explanation* out) {
    *out = Explanation();
    out->startingDirectory = recording.startingDirectory;
    out->splashShown = recording.formShown > 0;
    if (!recording.timerIntervals.empty()) {
        out->timerInterval = recording.timerIntervals.back();
    }
    for (int i = firstFile; i < argc; ++i) {
        FileStory file;
        file.argument = i;
        file.path = argv[i];
        out->files.push_back(file);
    }
    Builder b{out, firstFile, std::vector<std::vector<MaskTest>>(out->files.size()),
              std::vector<std::vector<MaskTest>>(out->files.size()), {}, ""};
    for (const Recorded& e : recording.events) {
        switch (e.kind) {
            case kRecordedPattern:
                out->stagesRan = true;
                OnPattern(b, e);
                break;
            case kRecordedMask:
                OnMask(b, e);
                break;
            case kRecordedEntry:
                OnEntry(b, e);
                break;
            case kRecordedCommand:
                OnCommand(b, e);
                break;
            case kRecordedDirectory:
                OnDirectory(b, e);
                break;
            case kRecordedStart:
                OnStart(b, e);
                break;
            case kRecordedMessage:
                out->messages.push_back(e);
                out->steps.push_back({false, out->messages.size() - 1});
                break;
            case kRecordedWrite:
            case kRecordedFolder:
                ++out->writesRefused;
                break;
        }
    }
    for (size_t f = 0; f < out->files.size(); ++f) {
        EndVisit(b, f);
    }
}
