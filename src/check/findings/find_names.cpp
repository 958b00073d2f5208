// Names: what the reads never see. The reads see the lines before the first
// header (the section with the empty name, where the default stage looks for
// ExecProg before [Default]), the first section of each name and, within it,
// the first line of each key. A line whose name begins with ';' or '#' is
// taken for a comment (the reads take it for a key nobody asks for).
#include "check/findings/finders.h"
#include "check/findings/known_names.h"
#include "check/findings/nearest_name.h"
#include "settings/settings_names.h"

namespace {

bool IsComment(const KeyLine& key) {
    return !key.name.empty() && (key.name[0] == ';' || key.name[0] == '#');
}

void FindOutsideKeys(const SectionLines& outside, Findings* findings) {
    for (const KeyLine& key : outside.keys) {
        if (IsComment(key)) {
            continue;
        }
        std::string reason;
        if (SameName(key.name, kKeyExecProg)) {
            reason = "ExecProg before the first section is read for the files no pattern takes, "
                     "in place of [Default]'s";
        } else if (IsKnownKey(kOutsideSection, key.name)) {
            reason = key.name + " before the first section is read for the files no pattern "
                                "takes when an ExecProg stands there too";
        } else {
            reason = key.name + " comes before the first section: it is never read";
        }
        AddFinding(findings, key.line, kWarning, "key-outside-section", "", key.name, reason);
    }
}

std::string UnknownKeyReason(const SectionLines& section, SectionKind kind, const KeyLine& key) {
    std::string where = "[" + section.name + "]";
    if (key.name.empty()) {
        return "a key without a name in " + where + " is never read";
    }
    if (key.name[0] == '[') {
        return "no closing ']': this line is no section header but a key of " + where +
               ", never read";
    }
    std::string readIn = WhereKeyIsRead(key.name);
    if (!readIn.empty()) {
        return key.name + " is not read in " + where + ": Pondel reads it in " + readIn;
    }
    return "unknown key " + key.name + " in " + where + " is never read (nearest known: " +
           NearestName(key.name, KnownKeys(kind, key.name)) + ")";
}

void FindSectionKeys(const SectionLines& section, SectionKind kind, Findings* findings) {
    for (const KeyLine& key : section.keys) {
        if (IsComment(key)) {
            continue;
        }
        const KeyLine* first = FirstKeyOf(section, key.name);
        if (first != &key) {
            AddFinding(findings, key.line, kWarning, "duplicate-key", section.name, key.name,
                       key.name + " again: the first one (line " + std::to_string(first->line) +
                           ", \"" + first->value + "\") counts, this one is never read");
        } else if (!IsKnownKey(kind, key.name)) {
            AddFinding(findings, key.line, kWarning, "unknown-key", section.name, key.name,
                       UnknownKeyReason(section, kind, key));
        } else if (!key.hasValue) {
            AddFinding(findings, key.line, kWarning, "key-without-value", section.name, key.name,
                       key.name + " has no '=': it reads as its default");
        }
    }
}

}  // namespace

void FindNameFaults(const CheckContext& context, Findings* findings) {
    const std::vector<SectionLines>& sections = context.lines.sections;
    FindOutsideKeys(sections[0], findings);
    for (size_t s = 1; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        std::string name = "[" + section.name + "]";
        if (section.firstOfName != static_cast<int>(s)) {
            int firstLine = sections[static_cast<size_t>(section.firstOfName)].line;
            std::string first = firstLine > 0 ? "the first " + name + " (line " +
                                                    std::to_string(firstLine) + ")"
                                              : "the lines before the first section";
            AddFinding(findings, section.line, kWarning, "duplicate-section", section.name, "",
                       name + " again: only " + first + " is read, the keys here never");
            continue;
        }
        int number = 0;
        SectionKind kind = SectionKindOf(section.name, &number);
        if (kind == kUnknownSection) {
            AddFinding(findings, section.line, kWarning, "unknown-section", section.name, "",
                       "unknown section " + name + " is never read (nearest known: [" +
                           NearestSection(section.name) + "])");
            continue;
        }
        FindSectionKeys(section, kind, findings);
    }
}
