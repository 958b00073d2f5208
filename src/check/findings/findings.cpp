// The list of findings and the exit status it gives.
#include "check/findings/findings.h"

#include <algorithm>
#include <utility>

void AddFinding(Findings* findings, int line, Severity severity, const char* code,
                const std::string& section, const std::string& key, Wording reason) {
    // The code is compared as text. The first finding for a line and code wins; a later one is
    // dropped even if its section, key or severity differs.
    if (findings->added.insert({line, code}).second) {
        findings->list.push_back({line, severity, code, section, key, std::move(reason)});
    }
}

std::vector<size_t> InLineOrder(const Findings& findings) {
    std::vector<size_t> order(findings.list.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&findings](size_t a, size_t b) {
        return findings.list[a].line < findings.list[b].line;
    });
    return order;
}

int FindingsStatus(const Findings& findings) {
    int status = 0;
    for (const Finding& finding : findings.list) {
        // The Severity values themselves are the statuses, so renumbering them changes the result.
        status = std::max(status, static_cast<int>(finding.severity));
    }
    return status;
}
