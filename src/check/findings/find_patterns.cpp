// Patterns and masks. The pattern list ends at the first [PatternN] without a
// MaskStr1, and a pattern's masks at the first MaskStrN that is not set, so
// whatever is numbered after a gap is never tried. A mask that no name can
// match, and a pattern or mask whose every name an earlier pattern takes
// first, never take a file (decided for all names by mask_language/questions.h).
#include <algorithm>
#include <cstdio>
#include <utility>

#include "check/findings/finders.h"
#include "check/findings/known_names.h"
#include "check/findings/mask_language/questions.h"
#include "dispatch/stages.h"
#include "platform/platform.h"
#include "settings/settings_names.h"

namespace {

std::string PatternName(int number) {
    char name[kSectionNameSize];
    std::snprintf(name, sizeof(name), kPatternSectionFormat, number);
    return name;
}

std::string MaskKey(int number) {
    char key[32];
    std::snprintf(key, sizeof(key), kMaskKeyFormat, number);
    return key;
}

std::string Read(const CheckContext& context, const std::string& section,
                 const std::string& key) {
    char value[kTextBufferSize];
    ReadProfileText(section.c_str(), key.c_str(), "", value, sizeof(value),
                    context.settingsPath.c_str());
    return value;
}

// The reason of a pattern never used, after the pattern section that ends
// the patterns, by why its MaskStr1 is not set.
CheckTextId PatternAfterEnd(const CheckContext& context, const std::string& section) {
    if (FindSection(context.lines, section) == nullptr) {
        return kReasonPatternAfterMissing;
    }
    if (FindKey(context.lines, section, kKeyFirstMask) == nullptr) {
        return kReasonPatternAfterNoFirstMask;
    }
    return kReasonPatternAfterEmptyFirstMask;
}

// The reason of a mask never tried, after the mask that ends the masks, by
// why that one is not set.
CheckTextId MaskAfterEnd(const CheckContext& context, const std::string& section,
                         const std::string& key) {
    return FindKey(context.lines, section, key) == nullptr ? kReasonMaskAfterMissing
                                                           : kReasonMaskAfterEmpty;
}

struct PatternMasks {
    std::string section;
    std::vector<int> keys;           // mask numbers of the masks that can match
    std::vector<std::string> masks;  // those masks
    std::vector<std::string> names;  // for each, a name it matches
};

// The masks of one pattern section up to the first that is not set, with the
// gaps and the masks that match nothing reported.
PatternMasks ReadMasks(const CheckContext& context, MaskQuestions* questions,
                       const SectionLines& section, Findings* findings) {
    const std::string name(NameOf(context.lines, section));
    PatternMasks result{name, {}, {}, {}};
    int end = 1;
    for (;; ++end) {
        std::string mask = Read(context, name, MaskKey(end));
        if (mask.empty()) {
            break;
        }
        std::string witness;
        if (MaskMatchesSomeName(questions, mask, &witness)) {
            result.keys.push_back(end);
            result.masks.push_back(mask);
            result.names.push_back(witness);
        } else {
            AddFinding(findings, LineOf(context.lines, name, MaskKey(end)), kError,
                       "dead-mask", name, MaskKey(end),
                       Wording(kReasonDeadMask, {MaskKey(end), mask, DeadMaskReason(mask)}));
        }
    }
    // Without a MaskStr1 the whole section is never used, which is told once.
    std::string endKey = MaskKey(end);
    for (const KeyLine& key : KeysOf(context.lines, section)) {
        const std::string keyName(NameOf(context.lines, key));
        if (end > 1 && NumberedName(keyName, "MaskStr") > end) {
            AddFinding(findings, key.line, kError, "mask-gap", name, keyName,
                       Wording(MaskAfterEnd(context, name, endKey), {keyName, name, endKey}));
        }
    }
    return result;
}

// The texts of a pattern or mask taken first, by who takes every name of it:
// one earlier pattern alone, the patterns before it, or those when whether
// one alone does was not searched.
struct TakenTexts {
    CheckTextId byOne;
    CheckTextId byEarlier;
    CheckTextId byEarlierUnsearched;
};

const TakenTexts kPatternTaken = {kReasonPatternTakenBy, kReasonPatternTakenByEarlier,
                                  kReasonPatternTakenByEarlierUnsearched};
const TakenTexts kMaskTaken = {kReasonMaskTakenBy, kReasonMaskTakenByEarlier,
                               kReasonMaskTakenByEarlierUnsearched};

// The patterns in use, in their order: the section of each (none when the
// lines have no such section), for the name of a pattern that takes another's
// names first and for its masks, read again when the questions need them.
struct UsedPatterns {
    const CheckContext* context;
    std::vector<const SectionLines*> sections;
};

std::vector<std::string> MasksOfUsedPattern(void* context, long pattern) {
    const UsedPatterns& used = *static_cast<const UsedPatterns*>(context);
    const SectionLines* section = used.sections[static_cast<size_t>(pattern)];
    std::vector<std::string> masks;
    if (section != nullptr) {
        const std::string name(NameOf(used.context->lines, *section));
        for (int number = 1;; ++number) {
            std::string mask = Read(*used.context, name, MaskKey(number));
            if (mask.empty()) {
                break;
            }
            masks.push_back(mask);
        }
    }
    return masks;
}

// The reason of masks taken first: texts filled with what names them, then
// the pattern that takes them first when one alone does (taker, as
// FirstPatternTaking tells).
Wording TakenFirst(const UsedPatterns& used, long taker, const TakenTexts& texts,
                   std::vector<Wording> named) {
    if (taker >= 0) {
        const SectionLines* section = used.sections[static_cast<size_t>(taker)];
        named.push_back(section != nullptr ? std::string(NameOf(used.context->lines, *section))
                                           : "");
        return Wording(texts.byOne, std::move(named));
    }
    return Wording(taker == kTakerNotSearched ? texts.byEarlierUnsearched : texts.byEarlier,
                   std::move(named));
}

// A pattern is taken first when each of its masks is: every name one of them
// matches, an earlier pattern takes. The earlier masks are asked about each
// mask, all at once.
void FindShadows(const CheckContext& context, MaskQuestions* questions, const UsedPatterns& used,
                 const PatternMasks& pattern, bool anyEarlier, Findings* findings) {
    std::vector<Coverage> taken;
    std::vector<long> takers;
    for (size_t m = 0; anyEarlier && m < pattern.masks.size(); ++m) {
        std::string witness;
        long taker = kNoPatternTakes;
        taken.push_back(
            EarlierPatternsTake(questions, pattern.masks[m], pattern.names[m], &witness, &taker));
        takers.push_back(taker);
    }
    if (!taken.empty() &&
        std::count(taken.begin(), taken.end(), kCovered) == static_cast<long>(taken.size())) {
        const long taker = taken.size() == 1
                               ? takers[0]
                               : FirstPatternTaking(questions, pattern.masks, pattern.names);
        AddFinding(findings, LineOf(context.lines, pattern.section, ""), kError,
                   "shadowed-pattern", pattern.section, "",
                   TakenFirst(used, taker, kPatternTaken, {pattern.section}));
        taken.clear();
    }
    for (size_t m = 0; m < taken.size(); ++m) {
        const std::string& mask = pattern.masks[m];
        std::string key = MaskKey(pattern.keys[m]);
        int line = LineOf(context.lines, pattern.section, key);
        if (taken[m] == kCovered) {
            AddFinding(findings, line, kWarning, "shadowed-mask", pattern.section, key,
                       TakenFirst(used, takers[m], kMaskTaken, {key, mask}));
        } else if (taken[m] == kCoverageUndecided) {
            AddFinding(findings, line, kWarning, "shadow-undecided", pattern.section, key,
                       Wording(kReasonShadowUndecided, {key, mask}));
        }
    }
}

}  // namespace

int PatternsEnd(const std::string& settingsPath) {
    int number = 1;
    for (;; ++number) {
        char mask[kTextBufferSize];
        ReadProfileText(PatternName(number).c_str(), kKeyFirstMask, "", mask, sizeof(mask),
                        settingsPath.c_str());
        if (mask[0] == '\0') {
            return number;
        }
    }
}

void FindPatternFaults(const CheckContext& context, Findings* findings) {
    const int end = context.patternsEnd;
    const std::string endSection = PatternName(end);
    if (end == 1) {
        AddFinding(findings, LineOf(context.lines, kFirstPatternSection, kKeyFirstMask), kError,
                   "no-first-mask", kFirstPatternSection, kKeyFirstMask, kReasonNoFirstMask);
    }
    // The patterns in use, one after another, each asked about against those
    // before it.
    UsedPatterns used{&context, {}};
    MaskQuestions* questions = NewMaskQuestions(MasksOfUsedPattern, &used);
    bool anyEarlier = false;
    for (int number = 1; number < end; ++number) {
        const SectionLines* section = FindSection(context.lines, PatternName(number));
        used.sections.push_back(section);
        const PatternMasks masks = section != nullptr
                                       ? ReadMasks(context, questions, *section, findings)
                                       : PatternMasks();
        FindShadows(context, questions, used, masks, anyEarlier, findings);
        anyEarlier = anyEarlier || !masks.masks.empty();
        AddEarlierPattern(questions, masks.masks);
    }
    // The pattern sections past them are never tried.
    const std::vector<SectionLines>& sections = context.lines.sections;
    for (size_t s = 1; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        const std::string name(NameOf(context.lines, section));
        int number = 0;
        if (section.firstOfName != s || SectionKindOf(name, &number) != kPatternSection ||
            number < end) {
            continue;
        }
        ReadMasks(context, questions, section, findings);
        if (number == end && end > 1) {
            AddFinding(findings, section.line, kError, "pattern-gap", name, "",
                       Wording(kReasonPatternEndsHere, {name}));
        } else if (number > end) {
            AddFinding(findings, section.line, kError, "pattern-gap", name, "",
                       Wording(PatternAfterEnd(context, endSection), {name, endSection}));
        }
    }
    ReleaseMaskQuestions(questions);
}
