// Text findings follow the compilers' "file:line: severity: message" form, so
// editors can jump to them; a finding about the whole file has no line. Like
// the compilers', the severity words and reasons are in the user's language;
// in JSON they stay English, for the programs that read it.
#include "check/findings/output.h"

#include "check/check_system.h"
#include "check/json_text.h"

namespace {

// These words go into the JSON output, so they stay the same in each user language.
const char* SeverityWord(Severity severity) { return severity == kError ? "error" : "warning"; }

int Count(const Findings& findings, Severity severity) {
    int count = 0;
    for (const Finding& finding : findings.list) {
        count += finding.severity == severity ? 1 : 0;
    }
    return count;
}

// Makes a count a wording of its own, so that it can be set into a longer one with its singular or
// plural already chosen.
Wording Counted(int count, CheckTextId one, CheckTextId many) {
    return Wording(count == 1 ? one : many, {std::to_string(count)});
}

}  // namespace

void WriteFindingsText(const std::string& path, const Findings& findings,
                       OutputStream* stream) {
    std::string* out = &stream->text;
    // InLineOrder gives indexes into the list, which itself keeps the order in which the findings
    // were added.
    for (size_t number : InLineOrder(findings)) {
        const Finding& finding = findings.list[number];
        std::string place = path + ":";
        // A line of 0 means the whole file: "a.ini:12: " becomes "a.ini: ".
        if (finding.line > 0) {
            place += std::to_string(finding.line) + ":";
        }
        AppendOutputText(out, (place + " ").c_str(), kSystemText);
        AppendWording(out, finding.severity == kError ? kFindingError : kFindingWarning);
        *out += ": ";
        AppendWording(out, finding.reason);
        AppendOutputText(out, (" [" + finding.code + "]\n").c_str(), kSystemText);
        // Sent after each finding, so the output does not wait for the last one.
        SendLines(stream);
    }
    if (findings.list.empty()) {
        AppendWording(out, kFindingsNone);
    } else {
        // The total and the two severities each choose their own form: one error and two warnings
        // use the plural for the total of 3, the singular for the error and the plural for the
        // warnings.
        AppendWording(out, Wording(kFindingsSummary,
                                   {Counted(static_cast<int>(findings.list.size()), kFindingsOne,
                                            kFindingsMany),
                                    Counted(Count(findings, kError), kFindingsOneError,
                                            kFindingsErrors),
                                    Counted(Count(findings, kWarning), kFindingsOneWarning,
                                            kFindingsWarnings)}));
    }
    *out += "\n";
}

void WriteFindingsJson(const std::string& path, const Findings& findings,
                       OutputStream* stream) {
    std::string* out = &stream->text;
    for (size_t number : InLineOrder(findings)) {
        const Finding& finding = findings.list[number];
        JsonLine line;
        JsonBegin(&line, "finding");
        JsonText(&line, "path", path);
        // A finding without a line still carries the field, as null, so that a reader of the JSON
        // finds the same fields in each finding.
        if (finding.line > 0) {
            JsonNumber(&line, "line", finding.line);
        } else {
            JsonNull(&line, "line");
        }
        JsonText(&line, "severity", SeverityWord(finding.severity));
        JsonText(&line, "code", finding.code);
        JsonText(&line, "section", finding.section);
        JsonText(&line, "key", finding.key);
        JsonText(&line, "reason", EnglishWording(finding.reason));
        JsonEnd(&line, out);
        SendLines(stream);
    }
    // The summary is written even without findings, with both counts 0. It is left in the stream's
    // text, as no SendLines follows it here.
    JsonLine summary;
    JsonBegin(&summary, "summary");
    JsonText(&summary, "path", path);
    JsonNumber(&summary, "errors", Count(findings, kError));
    JsonNumber(&summary, "warnings", Count(findings, kWarning));
    JsonEnd(&summary, out);
}
