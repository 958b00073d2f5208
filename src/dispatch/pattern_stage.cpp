// The pattern stage: the free arguments sorted by the masks of [Pattern1],
// [Pattern2], ... in that order, so that the numbering is the priority. The
// list of patterns ends at the first number without a MaskStr1, and the masks
// of a pattern at the first number without a mask.
#include "dispatch/pattern_stage.h"

#include <cstdio>

#include "dispatch/launcher.h"
#include "dispatch/list_entry.h"
#include "dispatch/match_mask.h"
#include "dispatch/run_driver.h"
#include "settings/settings_names.h"
#include "text/file_name_start.h"

namespace {

// 1 when one of the section's masks takes name (read anew for every argument).
int AnyMaskMatches(const char* section, const char* name, const char* settingsPath) {
    for (int k = 1;; ++k) {
        char key[32];
        std::snprintf(key, sizeof(key), kMaskKeyFormat, k);
        char mask[kTextBufferSize];
        ReadProfileText(section, key, "", mask, sizeof(mask), settingsPath);
        if (mask[0] == '\0') {
            return 0;
        }
        if (MatchMask(name, mask) == 0) {
            return 1;
        }
    }
}

}  // namespace

int NextPatternList(RunState* run, const char* section) {
    char firstMask[kTextBufferSize];
    ReadProfileText(section, kKeyFirstMask, "", firstMask, sizeof(firstMask), run->settingsPath);
    if (firstMask[0] == '\0') {
        return -1;
    }
    run->fileList[0] = '\0';
    for (int i = 0; i < run->argc; ++i) {
        if (run->argStates[i] != asFree) {
            continue;
        }
        ResolvedName name;
        Resolve(run->argv[i], &name);
        // An argument too long to pass on is left to the default stage, which
        // reports it once.
        if (name.result < 0 ||
            !AnyMaskMatches(section, name.longForm + FileNameStart(name.longForm),
                            run->settingsPath)) {
            continue;
        }
        if (!TakeArgument(run, i, section, name)) {
            break;
        }
    }
    return run->fileList[0] != '\0' ? 1 : 0;
}

void RunPatternStage(RunState* run) {
    int number = 1;
    std::snprintf(run->sectionName, kSectionNameSize, kPatternSectionFormat, number);
    int result;
    do {
        result = NextPatternList(run, run->sectionName);
        if (result == 0) {
            ++number;
            std::snprintf(run->sectionName, kSectionNameSize, kPatternSectionFormat, number);
        } else if (result == 1) {
            LaunchWithRetry(run->owner, run->argv[0], run->settingsPath, run->sectionName,
                            run->fileList);
        }
    } while (result >= 0);
}
