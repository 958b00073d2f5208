// The list of findings and the exit status it gives.
#include "check/findings/findings.h"

#include <algorithm>
#include <utility>

void AddFinding(Findings* findings, int line, Severity severity, const char* code,
                const std::string& section, const std::string& key, Wording reason) {
    // The first finding for a line and code wins: a later one is dropped even if its severity, key
    // or reason differs.
    if (findings->added.insert({line, code}).second) {
        findings->list.push_back({line, severity, code, section, key, std::move(reason)});
    }
}

void SortFindings(Findings* findings) {
    std::stable_sort(findings->list.begin(), findings->list.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

int FindingsStatus(const Findings& findings) {
    int status = 0;
    for (const Finding& finding : findings.list) {
        // The Severity numbers are themselves the exit statuses, so renumbering them changes what
        // the check returns.
        status = std::max(status, static_cast<int>(finding.severity));
    }
    return status;
}
