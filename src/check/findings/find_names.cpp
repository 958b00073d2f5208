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

// A line with an empty name is not a comment, so it goes on to be reported as a key without a
// name.
bool IsComment(const KeyLine& key) {
    return !key.name.empty() && (key.name[0] == ';' || key.name[0] == '#');
}

void FindOutsideKeys(const SectionLines& outside, Findings* findings) {
    for (const KeyLine& key : outside.keys) {
        if (IsComment(key)) {
            continue;
        }
        Wording reason;
        // Each key here that is not a comment is reported, and only the reason varies. ExecProg is
        // asked about first because it alone has an effect in this place.
        if (SameName(key.name, kKeyExecProg)) {
            reason = kReasonOutsideExecProg;
        } else if (IsKnownKey(kOutsideSection, key.name)) {
            reason = Wording(kReasonOutsideKnownKey, {key.name});
        } else {
            reason = Wording(kReasonOutsideKey, {key.name});
        }
        AddFinding(findings, key.line, kWarning, "key-outside-section", "", key.name, reason);
    }
}

// The reasons run from the most certain to a guess. A name beginning with '[' is a header that was
// never closed, and a key read in another section is told that section. Only what is left gets the
// nearest known name.
Wording UnknownKeyReason(const SectionLines& section, SectionKind kind, const KeyLine& key) {
    if (key.name.empty()) {
        return Wording(kReasonKeyWithoutName, {section.name});
    }
    if (key.name[0] == '[') {
        return Wording(kReasonNoClosingBracket, {section.name});
    }
    std::string readIn = WhereKeyIsRead(key.name);
    if (!readIn.empty()) {
        return Wording(kReasonKeyReadElsewhere, {key.name, section.name, readIn});
    }
    return Wording(kReasonUnknownKey,
                   {key.name, section.name, NearestName(key.name, KnownKeys(kind, key.name))});
}

void FindSectionKeys(const SectionLines& section, SectionKind kind, Findings* findings) {
    for (const KeyLine& key : section.keys) {
        if (IsComment(key)) {
            continue;
        }
        const KeyLine* first = FirstKeyOf(section, key.name);
        // The comparison is by address, so key has to stay a reference into section.keys: a copy
        // would make every key look like a duplicate. The first key of a name is its own first.
        if (first != &key) {
            // Being a duplicate outranks being unknown: an unknown key written twice is reported
            // once as unknown and once as a duplicate of that line.
            AddFinding(findings, key.line, kWarning, "duplicate-key", section.name, key.name,
                       Wording(kReasonDuplicateKey,
                               {key.name, std::to_string(first->line), first->value}));
        } else if (!IsKnownKey(kind, key.name)) {
            AddFinding(findings, key.line, kWarning, "unknown-key", section.name, key.name,
                       UnknownKeyReason(section, kind, key));
        } else if (!key.hasValue) {
            AddFinding(findings, key.line, kWarning, "key-without-value", section.name, key.name,
                       Wording(kReasonKeyWithoutValue, {key.name}));
        }
    }
}

}  // namespace

void FindNameFaults(const CheckContext& context, Findings* findings) {
    const std::vector<SectionLines>& sections = context.lines.sections;
    // The first entry holds the lines before any header. It has no header of its own to check, so
    // the loop starts at 1.
    FindOutsideKeys(sections[0], findings);
    for (size_t s = 1; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        if (section.firstOfName != static_cast<int>(s)) {
            // The line is 0 when the first of the name is that opening part, which a header with
            // an empty name, "[]", repeats. There is then no line to point to, and the other
            // wording is used.
            int firstLine = sections[static_cast<size_t>(section.firstOfName)].line;
            AddFinding(findings, section.line, kWarning, "duplicate-section", section.name, "",
                       firstLine > 0 ? Wording(kReasonDuplicateSection,
                                               {section.name, std::to_string(firstLine)})
                                     : Wording(kReasonDuplicateOutsideSection, {section.name}));
            // The keys of a repeated section are never read, so one finding covers them all.
            continue;
        }
        int number = 0;
        SectionKind kind = SectionKindOf(section.name, &number);
        if (kind == kUnknownSection) {
            AddFinding(findings, section.line, kWarning, "unknown-section", section.name, "",
                       Wording(kReasonUnknownSection,
                               {section.name, NearestSection(section.name)}));
            // No keys are known for such a section, so checking them would only repeat this
            // finding line by line.
            continue;
        }
        FindSectionKeys(section, kind, findings);
    }
}
