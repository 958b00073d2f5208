// Names: what the reads never see. The reads see the lines before the first
// header (the section with the empty name, where the default stage looks for
// ExecProg before [Default]), the first section of each name and, within it,
// the first line of each key. A line whose name begins with ';' or '#' is
// taken for a comment (the reads take it for a key nobody asks for). A line
// without '=' that names no key Pondel reads is a stray line, neither a
// section nor a key: the reads take it for a key without a value that nobody
// asks for, and pass over it.
#include "check/findings/finders.h"
#include "check/findings/known_names.h"
#include "check/findings/nearest_name.h"
#include "settings/settings_names.h"

namespace {

bool IsComment(const std::string& name) {
    return !name.empty() && (name[0] == ';' || name[0] == '#');
}

bool IsStrayLine(const SettingsLines& lines, const KeyLine& key, SectionKind kind,
                 const std::string& name) {
    return !HasValue(lines, key) && !IsKnownKey(kind, name);
}

void AddStrayLine(const KeyLine& key, const std::string& section, const std::string& name,
                  Findings* findings) {
    AddFinding(findings, static_cast<int>(key.line), kWarning, "stray-line", section, name,
               name[0] == '[' ? kReasonStrayHeader : kReasonStrayLine);
}

void FindOutsideKeys(const SettingsLines& lines, Findings* findings) {
    for (const KeyLine& key : KeysOf(lines, lines.sections[0])) {
        const std::string name(NameOf(lines, key));
        if (IsComment(name)) {
            continue;
        }
        if (IsStrayLine(lines, key, kOutsideSection, name)) {
            AddStrayLine(key, "", name, findings);
            continue;
        }
        Wording reason;
        if (SameName(name, kKeyExecProg)) {
            reason = kReasonOutsideExecProg;
        } else if (IsKnownKey(kOutsideSection, name)) {
            reason = Wording(kReasonOutsideKnownKey, {name});
        } else {
            reason = Wording(kReasonOutsideKey, {name});
        }
        AddFinding(findings, static_cast<int>(key.line), kWarning, "key-outside-section", "",
                   name, reason);
    }
}

Wording UnknownKeyReason(const std::string& section, SectionKind kind, const std::string& key) {
    if (key.empty()) {
        return Wording(kReasonKeyWithoutName, {section});
    }
    if (key[0] == '[') {
        return Wording(kReasonNoClosingBracket, {section});
    }
    std::string readIn = WhereKeyIsRead(key);
    if (!readIn.empty()) {
        return Wording(kReasonKeyReadElsewhere, {key, section, readIn});
    }
    return Wording(kReasonUnknownKey, {key, section, NearestName(key, KnownKeys(kind, key))});
}

void FindSectionKeys(const SettingsLines& lines, const SectionLines& section, SectionKind kind,
                     Findings* findings) {
    const std::string sectionName(NameOf(lines, section));
    for (const KeyLine& key : KeysOf(lines, section)) {
        const std::string name(NameOf(lines, key));
        if (IsComment(name)) {
            continue;
        }
        if (IsStrayLine(lines, key, kind, name)) {
            AddStrayLine(key, sectionName, name, findings);
            continue;
        }
        const int line = static_cast<int>(key.line);
        const KeyLine* first = FirstKeyOf(lines, section, name);
        if (first != &key) {
            AddFinding(findings, line, kWarning, "duplicate-key", sectionName, name,
                       Wording(kReasonDuplicateKey, {name, std::to_string(first->line),
                                                     ValueOf(lines, *first)}));
        } else if (!IsKnownKey(kind, name)) {
            AddFinding(findings, line, kWarning, "unknown-key", sectionName, name,
                       UnknownKeyReason(sectionName, kind, name));
        } else if (!HasValue(lines, key)) {
            AddFinding(findings, line, kWarning, "key-without-value", sectionName, name,
                       Wording(kReasonKeyWithoutValue, {name}));
        }
    }
}

}  // namespace

void FindNameFaults(const CheckContext& context, Findings* findings) {
    const SettingsLines& lines = context.lines;
    const std::vector<SectionLines>& sections = lines.sections;
    FindOutsideKeys(lines, findings);
    for (size_t s = 1; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        const std::string name(NameOf(lines, section));
        const int line = static_cast<int>(section.line);
        if (section.firstOfName != s) {
            const uint32_t firstLine = sections[section.firstOfName].line;
            AddFinding(findings, line, kWarning, "duplicate-section", name, "",
                       firstLine > 0 ? Wording(kReasonDuplicateSection,
                                               {name, std::to_string(firstLine)})
                                     : Wording(kReasonDuplicateOutsideSection, {name}));
            continue;
        }
        int number = 0;
        SectionKind kind = SectionKindOf(name, &number);
        if (kind == kUnknownSection) {
            AddFinding(findings, line, kWarning, "unknown-section", name, "",
                       Wording(kReasonUnknownSection, {name, NearestSection(name)}));
            continue;
        }
        FindSectionKeys(lines, section, kind, findings);
    }
}
