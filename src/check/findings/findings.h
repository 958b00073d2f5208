// Findings about a settings file: where (a line, 0 for the whole file), how
// bad, a short code, and a one-line reason, told in any language.
#ifndef PONDEL_CHECK_FINDINGS_FINDINGS_H
#define PONDEL_CHECK_FINDINGS_FINDINGS_H

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/texts/wording.h"

enum Severity {
    kWarning = 1,  // it takes effect, but maybe not as meant
    kError = 2,    // something written never takes effect, or a command cannot start
};

struct Finding {
    int line;
    Severity severity;
    std::string code;
    std::string section;  // the section it is about ("" when none)
    std::string key;      // the key it is about ("" when none)
    Wording reason;
};

struct Findings {
    std::vector<Finding> list;
    std::set<std::pair<int, std::string>> added;  // the line and code of each
};

// Adds a finding, unless one with the same line and code is there already
// (several sections can share a faulty [Default]).
void AddFinding(Findings* findings, int line, Severity severity, const char* code,
                const std::string& section, const std::string& key, Wording reason);

// The numbers of the findings in line order (the order found within a line).
std::vector<size_t> InLineOrder(const Findings& findings);

// The exit status they give: 0 none, 1 warnings only, 2 errors.
int FindingsStatus(const Findings& findings);

#endif
