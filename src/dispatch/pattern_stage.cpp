// The pattern stage: the free arguments sorted by the masks of [Pattern1],
// [Pattern2], ... in that order, so that the numbering is the priority. The
// list of patterns ends at the first number without a MaskStr1, and the masks
// of a pattern at the first number without a mask. Each argument is tested
// against the masks as the settings file is at that moment.
#include "dispatch/pattern_stage.h"

#include <cstdint>
#include <cstring>

#include "dispatch/argument_names.h"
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

// The masks of one section as the reads gave them at one change count of the
// settings file. While the count stays the same the file is as it was, and
// reading a mask anew would give these same bytes: every argument is tested
// against the copies, each prepared once. The masks are kept in the order
// they are first read, up to the room there is; those past it are read anew
// for every argument.
constexpr int kKeptMasks = 64;
constexpr size_t kKeptMaskText = 4096;

struct KeptMasks {
    uint64_t changes;  // the change count they were read at
    int count;         // masks 1 to count are kept
    bool ended;        // mask count + 1 is empty: the masks end there
    size_t used;       // bytes of text
    PreparedMask masks[kKeptMasks];
    char text[kKeptMaskText];
};

void ForgetMasks(KeptMasks* kept, uint64_t changes) {
    kept->changes = changes;
    kept->count = 0;
    kept->ended = false;
    kept->used = 0;
}

// Keeps mask number count + 1, as read, when there is room for it.
void KeepMask(KeptMasks* kept, const char* mask) {
    if (mask[0] == '\0') {
        kept->ended = true;
        return;
    }
    const size_t size = std::strlen(mask) + 1;
    if (kept->count == kKeptMasks || size > kKeptMaskText - kept->used) {
        return;
    }
    char* copy = kept->text + kept->used;
    std::memcpy(copy, mask, size);
    kept->used += size;
    PrepareMask(copy, &kept->masks[kept->count++]);
}

// true when one of the section's masks takes name (nameLength bytes), the
// name that argument is tested as: the kept masks, the rest read now. Every
// test is told to the observer, kept mask or not.
bool AnyMaskMatches(RunState* run, const char* section, int argument, const char* name,
                    size_t nameLength, KeptMasks* kept) {
    for (int k = 1;; ++k) {
        char scratch[kMaskKeySize];
        const char* key = MaskKey(run, k, scratch);
        const PreparedMask* mask = nullptr;  // none: the masks end here
        PreparedMask fresh;
        char read[kTextBufferSize];
        if (k <= kept->count) {
            mask = &kept->masks[k - 1];
        } else if (k != kept->count + 1 || !kept->ended) {
            ReadProfileText(section, key, "", read, sizeof(read), run->settingsPath);
            if (k == kept->count + 1) {
                KeepMask(kept, read);
            }
            if (k <= kept->count) {
                mask = &kept->masks[k - 1];
            } else if (read[0] != '\0') {
                PrepareMask(read, &fresh);
                mask = &fresh;
            }
        }
        const MaskTestResult result = mask == nullptr ? kMaskEnds
                                      : MatchPreparedMask(name, nameLength, *mask) == 0
                                          ? kMaskMatches
                                          : kMaskDoesNotMatch;
        ObserveMaskTest(section, argument, name, key, mask != nullptr ? mask->text : "", result);
        if (result != kMaskDoesNotMatch) {
            return result == kMaskMatches;
        }
    }
}

}  // namespace

PatternListResult NextPatternList(RunState* run, const char* section) {
    KeptMasks kept;
    // Asked before MaskStr1 is read: a change that this read sees changes the
    // count, and the first argument then reads the masks anew.
    ForgetMasks(&kept, ProfileChangeCount(run->settingsPath));
    char firstMask[kTextBufferSize];
    ReadProfileText(section, kKeyFirstMask, "", firstMask, sizeof(firstMask), run->settingsPath);
    ObservePatternSection(section, firstMask[0] != '\0');
    if (firstMask[0] == '\0') {
        return kPatternsEnd;
    }
    KeepMask(&kept, firstMask);
    run->fileList[0] = '\0';
    ListCommand command;
    const ListDestination destination =
        ListDestinationOf(run->settingsPath, section, run->argv[0], &command);
    ResolvedName name;
    for (int i = FirstFreeArgument(run->argStates, run->argc, &run->firstFree); i < run->argc; ++i) {
        if (run->argStates[i] != asFree) {
            continue;
        }
        ResolveResult resolved;
        const char* tested = TestedName(*run, i, &name, &resolved);
        // An argument too long to pass on is left to the default stage, which
        // reports it once.
        if (resolved == kResolveTooLong) {
            continue;
        }
        // The masks as the file is now: the kept ones while it is unchanged.
        const uint64_t changes = ProfileChangeCount(run->settingsPath);
        if (changes != kept.changes) {
            ForgetMasks(&kept, changes);
        }
        if (!AnyMaskMatches(run, section, i, tested, std::strlen(tested), &kept)) {
            continue;
        }
        ResolveArgument(*run, i, &name);
        if (!TakeArgument(run, i, section, name, destination)) {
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
