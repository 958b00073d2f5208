// The explanation as JSON lines: a "settings" line, one "file" line per file,
// one "command" or "message" line per step in run order, and a "summary".
// Its words and reasons are English in every language, for the programs that
// read them; a message's text is Pondel's own, as Pondel would show it.
#include "check/check_system.h"
#include "check/explain/output.h"
#include "check/json_text.h"
#include "check/program_search.h"
#include "platform/platform.h"

namespace {

// Any value other than 0 and 1 comes out as "end", so a result added later would read as "end"
// until it gets its own word here.
const char* TestResult(int result) {
    return result == 0 ? "match" : result == 1 ? "no match" : "end";
}

// The tests of a visit, as the items of a JSON list.
const std::string& VisitJson(MaskVisits* visits, int visit) {
    // The text is built on the first request and kept with the visit, so files that share a visit
    // reuse it. An empty string means not built yet. The caller gets a reference into the visits,
    // to be used before they change.
    std::string& rendered = visits->visits[static_cast<size_t>(visit)].rendered;
    if (!rendered.empty()) {
        return rendered;
    }
    for (const VisitTest& test : TestsOf(*visits, visit)) {
        // The comma depends on what is already rendered, so the items stand without brackets and
        // WriteFileJson can join several visits into one list.
        rendered += (rendered.empty() ? "" : ",") + std::string("{\"section\":") +
                    JsonString(test.section) + ",\"key\":" + JsonString(test.key) +
                    ",\"mask\":" + JsonString(test.mask) +
                    ",\"result\":" + JsonString(TestResult(test.result)) + "}";
    }
    return rendered;
}

}  // namespace

// Runs before the caller releases the file's history, since the visits are still read here. They
// are passed as non-const because VisitJson stores its text in them.
void WriteFileJson(const FileStory& file, MaskVisits* visits, std::string* out) {
    JsonLine line;
    JsonBegin(&line, "file");
    JsonNumber(&line, "argument", file.number);
    JsonText(&line, "path", file.path);
    JsonTextOrNull(&line, "tested_as", file.testedName);
    std::string tests = "[";
    for (int visit : VisitsOf(*visits, file.history)) {
        // The opening bracket makes the size 1, so the first visit gets no comma and later ones
        // do: visits A and B give [A,B], and no visits give [].
        tests += (tests.size() > 1 ? "," : "") + VisitJson(visits, visit);
    }
    JsonRaw(&line, "tests", tests + "]");
    JsonTextOrNull(&line, "patterns_end", file.patternsEnd);
    // A file whose entry did not fit was still taken, so its section is written even if its name
    // is empty; otherwise an empty name becomes null.
    if (file.takenBy.empty() && !file.notPassedOn) {
        JsonNull(&line, "taken_by");
    } else {
        JsonText(&line, "taken_by", file.takenBy);
    }
    JsonTextOrNull(&line, "entry", file.entry);
    // Commands are numbered from 1, so 0 can stand for a file that no command got.
    if (file.command > 0) {
        JsonNumber(&line, "command", file.command);
    } else {
        JsonNull(&line, "command");
    }
    JsonBool(&line, "passed_on", !file.notPassedOn && file.command > 0);
    // Every command starts from the starting directory, so no earlier
    // command's folder is ever where a file is looked up; the key stays for
    // the readers of this output.
    JsonNull(&line, "changed_directory_before");
    JsonEnd(&line, out);
}

// Called at the start event, so a command that was built but never reached its start has no line,
// only its share in the summary's counts.
void WriteCommandJson(const CommandStory& command, std::string* out) {
    JsonLine line;
    JsonBegin(&line, "command");
    JsonNumber(&line, "number", command.number);
    JsonNumbers(&line, "files", command.files);
    JsonTextOrNull(&line, "taken_by", command.takenBy);
    JsonText(&line, "section_in_use", command.sectionInUse);
    JsonText(&line, "template", command.commandTemplate);
    JsonText(&line, "command_line", command.commandLine);
    // Both keys are written either way, so a reader finds the same keys on every system.
    if (StartsWithArgumentVector()) {
        JsonTexts(&line, "argv", command.argv);
        JsonTextLists(&line, "later_argv", command.laterArgv);
    } else {
        JsonNull(&line, "argv");
        JsonNull(&line, "later_argv");
    }
    JsonBool(&line, "starts", command.search.found);
    JsonText(&line, "program_name", command.search.name);
    JsonTextOrNull(&line, "program", command.search.program);
    JsonTextOrNull(&line, "interpreter", command.search.interpreter);
    JsonTextOrNull(&line, "stand_in", command.search.standIn);
    JsonBool(&line, "waits_at_terminal", command.search.waitsAtTerminal);
    JsonTextOrNull(&line, "failure", EnglishWording(command.search.failure));
    JsonText(&line, "directory", command.directory);
    // Both values are reset when a command is built, so without a directory event they stay empty
    // and false.
    JsonTextOrNull(&line, "directory_asked", command.directoryAsked);
    JsonBool(&line, "directory_changed", command.directoryChanged);
    JsonNumber(&line, "show_state", command.showState);
    JsonEnd(&line, out);
}

namespace {

const char* Buttons(MessageKind kind) {
    return kind == kQuestionYesNo ? "yes_no" : kind == kStopOkCancel ? "ok_cancel" : "ok";
}

const char* AnswerWord(MessageAnswer answer) {
    switch (answer) {
        case kAnswerOk:
            return "OK";
        case kAnswerCancel:
            return "Cancel";
        case kAnswerYes:
            return "Yes";
        default:
            return "No";
    }
}

}  // namespace

void WriteMessageJson(const Recorded& message, std::string* out) {
    JsonLine line;
    JsonBegin(&line, "message");
    JsonText(&line, "caption", message.caption);
    std::string text = "\"";
    // Pieces can differ in character set, so each is converted by its own kind. The quotes around
    // each result are cut off and one pair encloses the whole: "ab" and "c" become "abc".
    for (const RecordedPiece& piece : message.pieces) {
        std::string part = JsonString(piece.bytes, piece.kind);
        text += part.substr(1, part.size() - 2);
    }
    JsonRaw(&line, "text", text + "\"");
    JsonText(&line, "buttons", Buttons(message.messageKind));
    JsonText(&line, "answer", AnswerWord(message.answer));
    JsonEnd(&line, out);
}

void WriteHeaderJson(const Explanation& explanation, std::string* out) {
    const Recording& recording = *explanation.recording;
    JsonLine line;
    JsonBegin(&line, "settings");
    JsonText(&line, "path", explanation.settingsPath);
    JsonBool(&line, "splash", recording.formShown > 0);
    if (recording.formShown > 0) {
        // The last interval recorded when the header is written; the empty check matters because
        // back() on an empty vector is undefined.
        JsonNumber(&line, "timer_ms",
                   recording.timerIntervals.empty() ? 0 : recording.timerIntervals.back());
    } else {
        JsonNull(&line, "timer_ms");
    }
    JsonText(&line, "starting_directory", recording.startingDirectory);
    JsonEnd(&line, out);
}

void WriteEndJson(const Explanation& explanation, std::string* out) {
    JsonLine summary;
    JsonBegin(&summary, "summary");
    JsonBool(&summary, "stages_ran", explanation.stagesRan);
    JsonNumber(&summary, "commands", explanation.commands);
    // This also counts commands that never reached their start: with three built, two started well
    // and one never started, commands is 3 and failing_starts is 1, though only two command lines
    // were written.
    JsonNumber(&summary, "failing_starts", explanation.failingStarts);
    JsonNumber(&summary, "writes_refused", explanation.writesRefused);
    JsonEnd(&summary, out);
}
