// Text findings follow the compilers' "file:line: severity: message" form, so
// editors can jump to them; a finding about the whole file has no line.
#include "check/findings/output.h"

#include "check/check_system.h"
#include "check/json_text.h"

namespace {

const char* SeverityWord(Severity severity) { return severity == kError ? "error" : "warning"; }

int Count(const Findings& findings, Severity severity) {
    int count = 0;
    for (const Finding& finding : findings.list) {
        count += finding.severity == severity ? 1 : 0;
    }
    return count;
}

std::string Plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

void WriteFindingsText(const std::string& path, const Findings& findings, std::string* out) {
    for (const Finding& finding : findings.list) {
        std::string line = path + ":";
        if (finding.line > 0) {
            line += std::to_string(finding.line) + ":";
        }
        line += std::string(" ") + SeverityWord(finding.severity) + ": " + finding.reason + " [" +
                finding.code + "]\n";
        AppendOutputText(out, line.c_str(), kSystemText);
    }
    if (findings.list.empty()) {
        *out += "no findings\n";
    } else {
        *out += Plural(static_cast<int>(findings.list.size()), "finding") + ": " +
                Plural(Count(findings, kError), "error") + ", " +
                Plural(Count(findings, kWarning), "warning") + "\n";
    }
}

void WriteFindingsJson(const std::string& path, const Findings& findings, std::string* out) {
    for (const Finding& finding : findings.list) {
        JsonLine line;
        JsonBegin(&line, "finding");
        JsonText(&line, "path", path);
        if (finding.line > 0) {
            JsonNumber(&line, "line", finding.line);
        } else {
            JsonNull(&line, "line");
        }
        JsonText(&line, "severity", SeverityWord(finding.severity));
        JsonText(&line, "code", finding.code);
        JsonText(&line, "section", finding.section);
        JsonText(&line, "key", finding.key);
        JsonText(&line, "reason", finding.reason);
        JsonEnd(&line, out);
    }
    JsonLine summary;
    JsonBegin(&summary, "summary");
    JsonText(&summary, "path", path);
    JsonNumber(&summary, "errors", Count(findings, kError));
    JsonNumber(&summary, "warnings", Count(findings, kWarning));
    JsonEnd(&summary, out);
}
