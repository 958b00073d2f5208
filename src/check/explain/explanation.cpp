// From the record's events to the explanation. Pattern sections are tried
// again and again (with SingleProc 0 a section is visited once per file it
// takes), so a file meets the same masks several times; a visit that repeats
// the one before it is told once. A file's story is whole once the command
// that got it is built (or its entry could not fit): nothing later changes
// it, as a file taken is never tested again.
#include "check/explain/explanation.h"

#include <cstring>

#include "check/explain/output.h"
#include "check/program_search.h"
#include "settings/settings_names.h"

namespace {

// The index of the file story of argument; -1 when it is no file.
long FileIndex(const Explanation& x, int argument) {
    const long f = argument - x.firstFile;
    return f >= 0 && f < static_cast<long>(x.files.size()) ? f : -1;
}

void WriteHeaderOnce(Explanation* x) {
    if (!x->headerWritten) {
        (x->json ? WriteHeaderJson : WriteHeaderText)(*x, &x->out->text);
        x->headerWritten = true;
    }
}

// Every file is written: the steps that waited follow, and the later ones go
// out as they come.
void EndFiles(Explanation* x) {
    WriteHeaderOnce(x);
    if (!x->json) {
        WriteStepsHeadingText(&x->out->text);
    }
    x->out->text += x->steps;
    std::string().swap(x->steps);
    SendLines(x->out);
}

bool AllFilesWritten(const Explanation& x) {
    return x.headerWritten && x.filesWritten == x.files.size();
}

// Writes the files that are decided and have no file before them to wait for.
void WriteDecidedFiles(Explanation* x) {
    if (x->filesWritten == x->files.size()) {
        return;
    }
    while (x->filesWritten < x->files.size() && x->files[x->filesWritten].decided) {
        FileStory& file = x->files[x->filesWritten];
        WriteHeaderOnce(x);
        (x->json ? WriteFileJson : WriteFileText)(file, &x->visits, &x->out->text);
        ReleaseHistory(&x->visits, file.history);
        file = FileStory();
        ++x->filesWritten;
        SendLines(x->out);
    }
    if (x->filesWritten == x->files.size()) {
        EndFiles(x);
    }
}

// The text of a step goes out when every file is written; until then it waits.
std::string* StepText(Explanation* x) { return AllFilesWritten(*x) ? &x->out->text : &x->steps; }

void StepWritten(Explanation* x) {
    if (AllFilesWritten(*x)) {
        SendLines(x->out);
    }
}

void EndVisitGoingOn(Explanation* x) {
    if (x->visiting >= 0) {
        FileStory& file = x->files[static_cast<size_t>(x->visiting)];
        file.history = EndVisit(&x->visits, file.history);
        x->visiting = -1;
    }
}

// A command built that never reached its start is told in no step, and it
// would not start.
void CloseCommandWithoutStart(Explanation* x) {
    if (x->awaitingStart) {
        ++x->failingStarts;
        x->awaitingStart = false;
    }
}

void OnMaskTest(void* context, const char* section, int argument, const char* testedName,
                const char* key, const char* mask, MaskTestResult result) {
    Explanation* x = static_cast<Explanation*>(context);
    const long f = FileIndex(*x, argument);
    if (f < 0) {
        return;
    }
    // A visit tests the masks from the first on, one file at a time.
    if (x->visiting != f || std::strcmp(key, kKeyFirstMask) == 0) {
        EndVisitGoingOn(x);
        BeginVisit(&x->visits);
        x->visiting = f;
    }
    AddVisitTest(&x->visits, section, key, mask, result);
    x->files[static_cast<size_t>(f)].testedName = testedName;
}

void OnPattern(Explanation* x, const Recorded& e) {
    x->stagesRan = true;
    if (e.hasMask) {
        return;
    }
    for (size_t f = x->filesWritten; f < x->files.size(); ++f) {
        FileStory& file = x->files[f];
        if (file.takenBy.empty() && file.patternsEnd.empty()) {
            file.patternsEnd = e.section;
        }
    }
}

void OnEntry(Explanation* x, const Recorded& e) {
    const long f = FileIndex(*x, e.argument);
    if (f < 0 || e.added == kListFull) {
        return;
    }
    FileStory& file = x->files[static_cast<size_t>(f)];
    file.takenBy = e.section;
    if (e.added == kListUnfit) {
        file.notPassedOn = true;
        file.decided = true;
        x->anyNotPassedOn = true;
        WriteDecidedFiles(x);
        return;
    }
    file.entry = e.entry;
    x->pending.push_back(e.argument);
    x->pendingSection = e.section;
}

void OnCommand(Explanation* x, const Recorded& e) {
    CloseCommandWithoutStart(x);
    CommandStory& command = x->command;
    command = CommandStory();
    command.number = ++x->commands;
    command.takenBy = x->pending.empty() ? std::string() : x->pendingSection;
    command.sectionInUse = e.section;
    command.commandTemplate = e.commandTemplate;
    command.commandLine = e.commandLine;
    for (int argument : x->pending) {
        FileStory& file = x->files[static_cast<size_t>(FileIndex(*x, argument))];
        command.files.push_back(file.number);
        file.command = command.number;
        file.decided = true;
    }
    x->pending.clear();
    x->awaitingStart = true;
    WriteDecidedFiles(x);
}

void OnDirectory(Explanation* x, const Recorded& e) {
    if (x->commands == 0) {
        return;
    }
    x->command.directoryAsked = e.directoryAsked;
    x->command.directoryChanged = e.directoryChanged;
}

// A command is told where it starts: after the Debug message that comes
// before its start, before the message of a failed start.
void OnStart(Explanation* x, const Recorded& e) {
    if (x->commands == 0) {
        return;
    }
    CommandStory& command = x->command;
    command.directory = e.startDirectory;
    command.showState = e.showState;
    command.search = e.search;
    if (!e.runArguments.empty()) {
        command.argv = e.runArguments[0];
        command.laterArgv.assign(e.runArguments.begin() + 1, e.runArguments.end());
    }
    x->awaitingStart = false;
    x->failingStarts += command.search.found ? 0 : 1;
    if (x->json) {
        WriteCommandJson(command, StepText(x));
    } else {
        WriteCommandText(command, StepText(x));
    }
    StepWritten(x);
}

void OnEvent(void* context, const Recorded& e) {
    Explanation* x = static_cast<Explanation*>(context);
    EndVisitGoingOn(x);
    switch (e.kind) {
        case kRecordedPattern:
            OnPattern(x, e);
            break;
        case kRecordedMask:
            // Never recorded while this listener listens: its mask tests come
            // through OnMaskTest.
            break;
        case kRecordedEntry:
            OnEntry(x, e);
            break;
        case kRecordedCommand:
            OnCommand(x, e);
            break;
        case kRecordedDirectory:
            OnDirectory(x, e);
            break;
        case kRecordedStart:
            OnStart(x, e);
            break;
        case kRecordedMessage:
            (x->json ? WriteMessageJson : WriteMessageText)(e, StepText(x));
            StepWritten(x);
            break;
        case kRecordedWrite:
        case kRecordedFolder:
            ++x->writesRefused;
            break;
    }
}

}  // namespace

void BeginExplanation(Explanation* explanation, const Recording& recording, int argc,
                      char** argv, int firstFile, const std::string& settingsPath, bool json,
                      OutputStream* out) {
    Explanation& x = *explanation;
    x.settingsPath = settingsPath;
    x.json = json;
    x.recording = &recording;
    x.out = out;
    x.firstFile = firstFile;
    for (int i = firstFile; i < argc; ++i) {
        FileStory file;
        file.number = i - firstFile + 1;
        file.path = argv[i];
        x.files.push_back(file);
    }
}

RecordListener ExplanationListener(Explanation* explanation) {
    return RecordListener{OnEvent, OnMaskTest, explanation};
}

void EndExplanation(Explanation* x) {
    EndVisitGoingOn(x);
    CloseCommandWithoutStart(x);
    for (size_t f = x->filesWritten; f < x->files.size(); ++f) {
        x->files[f].decided = true;
    }
    WriteDecidedFiles(x);
    (x->json ? WriteEndJson : WriteEndText)(*x, &x->out->text);
    SendLines(x->out);
}

int ExplanationStatus(const Explanation& x) {
    return x.failingStarts > 0 || !x.stagesRan || x.anyNotPassedOn ? 2 : 0;
}
