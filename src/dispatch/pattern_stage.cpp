// The pattern stage: the free arguments sorted by the masks of [Pattern1],
// [Pattern2], ... in that order, so that the numbering is the priority. The
// list of patterns ends at the first number without a MaskStr1, and the masks
// of a pattern at the first number without a mask.
#include "dispatch/pattern_stage.h"

#include "dispatch/argument_names.h"
#include "dispatch/batch_files.h"
#include "dispatch/launcher.h"
#include "dispatch/list_entry.h"
#include "dispatch/match_mask.h"
#include "dispatch/run_driver.h"
#include "settings/settings_names.h"
#include "text/numbered_name.h"

namespace {

// The key name of mask number k: kept in run once formed, or formed in
// scratch (kMaskKeySize bytes) past the kept ones.
const char* MaskKey(RunState* run, int k, char* scratch) {
    char* key = k <= kKeptMaskKeys ? run->maskKeys[k - 1] : scratch;
    if (key[0] == '\0' || key == scratch) {
        FormatNumberedName(key, kMaskKeySize, kMaskKeyFormat, k);
    }
    return key;
}

// true when one of the section's masks takes name, the name that argument is
// tested as. The masks are read anew for every argument.
bool AnyMaskMatches(RunState* run, const char* section, int argument, const char* name) {
    for (int k = 1;; ++k) {
        char scratch[kMaskKeySize];
        const char* key = MaskKey(run, k, scratch);
        char mask[kTextBufferSize];
        ReadProfileText(section, key, "", mask, sizeof(mask), run->settingsPath);
        MaskTestResult result = mask[0] == '\0'              ? kMaskEnds
                                : MatchMask(name, mask) == 0 ? kMaskMatches
                                                             : kMaskDoesNotMatch;
        ObserveMaskTest(section, argument, name, key, mask, result);
        if (result != kMaskDoesNotMatch) {
            return result == kMaskMatches;
        }
    }
}

}  // namespace

PatternListResult NextPatternList(RunState* run, const char* section) {
    char firstMask[kTextBufferSize];
    ReadProfileText(section, kKeyFirstMask, "", firstMask, sizeof(firstMask), run->settingsPath);
    ObservePatternSection(section, firstMask[0] != '\0');
    if (firstMask[0] == '\0') {
        return kPatternsEnd;
    }
    run->fileList[0] = '\0';
    const bool toInterpreter = ListGoesToInterpreter(run->settingsPath, section);
    ResolvedName name;
    for (int i = FirstFreeArgument(run->argStates, run->argc, &run->firstFree); i < run->argc; ++i) {
        if (run->argStates[i] != asFree) {
            continue;
        }
        ResolveResult resolved;
        const char* tested = TestedName(*run, i, &name, &resolved);
        // An argument too long to pass on is left to the default stage, which
        // reports it once.
        if (resolved == kResolveTooLong ||
            !AnyMaskMatches(run, section, i, tested)) {
            continue;
        }
        ResolveArgument(*run, i, &name);
        if (!TakeArgument(run, i, section, name, toInterpreter)) {
            break;
        }
    }
    return run->fileList[0] != '\0' ? kPatternList : kNoMatch;
}

void RunPatternStage(RunState* run) {
    int number = 1;
    FormatNumberedName(run->sectionName, kSectionNameSize, kPatternSectionFormat, number);
    PatternListResult result;
    do {
        result = NextPatternList(run, run->sectionName);
        if (result == kNoMatch) {
            ++number;
            FormatNumberedName(run->sectionName, kSectionNameSize, kPatternSectionFormat, number);
        } else if (result == kPatternList &&
                   !LaunchWithRetry(run->owner, run->argv[0], run->settingsPath,
                                    run->sectionName, run->fileList)) {
            run->incomplete = true;
        }
    } while (result != kPatternsEnd);
}
