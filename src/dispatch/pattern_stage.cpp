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
#include "text/file_name_start.h"
#include "text/numbered_name.h"

namespace {

// true when one of the section's masks takes name, the name that argument is
// tested as. The masks are read anew for every argument.
bool AnyMaskMatches(const char* section, int argument, const char* name, const char* settingsPath) {
    for (int k = 1;; ++k) {
        char key[32];
        FormatNumberedName(key, sizeof(key), kMaskKeyFormat, k);
        char mask[kTextBufferSize];
        ReadProfileText(section, key, "", mask, sizeof(mask), settingsPath);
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
    const bool toBatchFile = ListGoesToBatchFile(run->settingsPath, section);
    for (int i = 0; i < run->argc; ++i) {
        if (run->argStates[i] != asFree) {
            continue;
        }
        ResolvedName name;
        ResolveArgument(*run, i, &name);
        // An argument too long to pass on is left to the default stage, which
        // reports it once.
        if (name.result == kResolveTooLong ||
            !AnyMaskMatches(section, i, name.longForm + FileNameStart(name.longForm),
                            run->settingsPath)) {
            continue;
        }
        if (!TakeArgument(run, i, section, name, toBatchFile)) {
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
        } else if (result == kPatternList) {
            LaunchWithRetry(run->owner, run->argv[0], run->settingsPath, run->sectionName,
                            run->fileList);
        }
    } while (result != kPatternsEnd);
}
