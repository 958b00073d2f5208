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
    int number;
    std::vector<int> keys;           // mask numbers of the masks that can match
    std::vector<std::string> masks;  // those masks
    std::vector<std::string> names;  // for each, a name it matches
};

// The masks of one pattern section up to the first that is not set, with the
// gaps and the masks that match nothing reported.
PatternMasks ReadMasks(const CheckContext& context, MaskQuestions* questions,
                       const SectionLines& section, int number, Findings* findings) {
    PatternMasks result{section.name, number, {}, {}, {}};
    int end = 1;
    for (;; ++end) {
        std::string mask = Read(context, section.name, MaskKey(end));
        if (mask.empty()) {
            break;
        }
        std::string witness;
        if (MaskMatchesSomeName(questions, mask, &witness)) {
            result.keys.push_back(end);
            result.masks.push_back(mask);
            result.names.push_back(witness);
        } else {
            AddFinding(findings, LineOf(context.lines, section.name, MaskKey(end)), kError,
                       "dead-mask", section.name, MaskKey(end),
                       Wording(kReasonDeadMask, {MaskKey(end), mask, DeadMaskReason(mask)}));
        }
    }
    // Without a MaskStr1 the whole section is never used, which is told once.
    std::string endKey = MaskKey(end);
    for (const KeyLine& key : end == 1 ? std::vector<KeyLine>() : section.keys) {
        int n = NumberedName(key.name, "MaskStr");
        if (n > end) {
            AddFinding(findings, key.line, kError, "mask-gap", section.name, key.name,
                       Wording(MaskAfterEnd(context, section.name, endKey),
                               {key.name, section.name, endKey}));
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

// The reason of masks taken first: texts filled with what names them, then
// the pattern that takes them first when one alone does.
Wording TakenFirst(MaskQuestions* questions, const std::vector<PatternMasks>& used,
                   const std::vector<std::string>& masks, const std::vector<std::string>& names,
                   const TakenTexts& texts, std::vector<Wording> named) {
    long taker = FirstPatternTaking(questions, masks, names);
    if (taker >= 0) {
        named.push_back(used[static_cast<size_t>(taker)].section);
        return Wording(texts.byOne, std::move(named));
    }
    return Wording(taker == kTakerNotSearched ? texts.byEarlierUnsearched : texts.byEarlier,
                   std::move(named));
}

// A pattern is taken first when each of its masks is: every name one of them
// matches, an earlier pattern takes. The earlier masks are asked about each
// mask, all at once.
void FindShadows(const CheckContext& context, MaskQuestions* questions,
                 const std::vector<PatternMasks>& used, Findings* findings) {
    bool anyEarlier = false;
    for (const PatternMasks& pattern : used) {
        std::vector<Coverage> taken;
        for (size_t m = 0; anyEarlier && m < pattern.masks.size(); ++m) {
            std::string witness;
            taken.push_back(
                EarlierPatternsTake(questions, pattern.masks[m], pattern.names[m], &witness));
        }
        if (!taken.empty() && std::count(taken.begin(), taken.end(), kCovered) ==
                                  static_cast<long>(taken.size())) {
            AddFinding(findings, LineOf(context.lines, pattern.section, ""), kError,
                       "shadowed-pattern", pattern.section, "",
                       TakenFirst(questions, used, pattern.masks, pattern.names, kPatternTaken,
                                  {pattern.section}));
            taken.clear();
        }
        for (size_t m = 0; m < taken.size(); ++m) {
            const std::string& mask = pattern.masks[m];
            std::string key = MaskKey(pattern.keys[m]);
            int line = LineOf(context.lines, pattern.section, key);
            if (taken[m] == kCovered) {
                AddFinding(findings, line, kWarning, "shadowed-mask", pattern.section, key,
                           TakenFirst(questions, used, {mask}, {pattern.names[m]}, kMaskTaken,
                                      {key, mask}));
            } else if (taken[m] == kCoverageUndecided) {
                AddFinding(findings, line, kWarning, "shadow-undecided", pattern.section, key,
                           Wording(kReasonShadowUndecided, {key, mask}));
            }
        }
        anyEarlier = anyEarlier || !pattern.masks.empty();
        AddEarlierPattern(questions, pattern.masks);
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
    MaskQuestions* questions = NewMaskQuestions();
    std::vector<PatternMasks> used(static_cast<size_t>(end - 1));
    const std::vector<SectionLines>& sections = context.lines.sections;
    for (size_t s = 1; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        int number = 0;
        if (section.firstOfName != static_cast<int>(s) ||
            SectionKindOf(section.name, &number) != kPatternSection) {
            continue;
        }
        PatternMasks masks = ReadMasks(context, questions, section, number, findings);
        if (number < end) {
            used[static_cast<size_t>(number - 1)] = masks;
        } else if (number == end && end > 1) {
            AddFinding(findings, section.line, kError, "pattern-gap", section.name, "",
                       Wording(kReasonPatternEndsHere, {section.name}));
        } else if (number > end) {
            AddFinding(findings, section.line, kError, "pattern-gap", section.name, "",
                       Wording(PatternAfterEnd(context, endSection), {section.name, endSection}));
        }
    }
    FindShadows(context, questions, used, findings);
    ReleaseMaskQuestions(questions);
}
