// The questions of questions.h over one search (search.h): the earlier
// patterns' masks in one tree, the patterns that own each of its masks, and
// the budget of nodes that all questions share.
#include "check/findings/mask_language/questions.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <utility>

#include "check/findings/mask_language/search.h"
#include "dispatch/match_mask.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"

namespace {

// The nodes that the questions about earlier patterns may take in all: at
// first, and more with each mask added.
const size_t kFirstNodes = 4 * kMostNodes;
const size_t kNodesPerMask = 64;
// FirstPatternTaking looks at most at this many patterns that own a mask
// matching the name, and compares at most kMostCompared of them in full.
const size_t kMostLookedAt = 4096;
const size_t kMostCompared = 256;

}  // namespace

Wording DeadMaskReason(const std::string& mask) {
    const std::string dotted = Dotted(mask);
    for (size_t i = 0; i < dotted.size(); i += CharacterLength(dotted.c_str(), i)) {
        if (dotted[i] == '*') {
            size_t after = i;
            while (dotted[after] == '*') {
                ++after;
            }
            char c = dotted[after];
            if (c != '.' && c != '?') {
                size_t length = CharacterLength(dotted.c_str(), after);
                return Wording(kDeadMaskStarBeforeCharacter, {dotted.substr(after, length)});
            }
            i = after - 1;
        } else if (IsWindowsSeparator(static_cast<unsigned char>(dotted[i])) &&
                   dotted.find_first_not_of('*', i + 1) != dotted.size() - 1) {
            return Wording(kDeadMaskSeparator, {std::string(1, dotted[i])});
        }
    }
    return kDeadMaskNoName;
}

struct MaskQuestions {
    CodePage codePage = AskCodePage();
    SearchSpace space;
    MaskSet none;
    MaskSet earlier;  // the masks of the patterns added, each text numbered once
    // The texts of the masks by their numbers (dotted), one after another.
    std::string texts;
    std::vector<uint32_t> textStart = std::vector<uint32_t>(1, 0);
    // The masks of each pattern added, by their numbers.
    std::vector<uint32_t> patternMasks;
    std::vector<uint32_t> patternStart = std::vector<uint32_t>(1, 0);
    // The patterns that own each mask, in the order added: the first, then a
    // list through laterOwners (first and last entry, -1 when none).
    struct Owners {
        int32_t first;
        int32_t later;
        int32_t last;
    };
    std::vector<Owners> owners;
    struct LaterOwner {
        int32_t pattern;
        int32_t next;
    };
    std::vector<LaterOwner> laterOwners;
    std::map<std::vector<std::string>, long> takers;  // the takers FirstPatternTaking found
    size_t nodesLeft = kFirstNodes;
};

namespace {

// A search on the account of the questions.
Coverage SearchWithin(MaskQuestions* questions, const MaskSet& earlier,
                      const std::vector<std::string>& masks, std::string* witness) {
    size_t nodes = 0;
    Coverage coverage = Covered(questions->codePage, earlier, masks,
                                std::min(kMostNodes, questions->nodesLeft), &questions->space,
                                witness, &nodes);
    questions->nodesLeft -= std::min(nodes, questions->nodesLeft);
    return coverage;
}

// The texts of the masks of pattern, dotted.
std::vector<std::string> PatternTexts(const MaskQuestions& questions, long pattern) {
    std::vector<std::string> texts;
    const size_t p = static_cast<size_t>(pattern);
    for (uint32_t m = questions.patternStart[p]; m < questions.patternStart[p + 1]; ++m) {
        const uint32_t mask = questions.patternMasks[m];
        const uint32_t start = questions.textStart[mask];
        texts.push_back(questions.texts.substr(start, questions.textStart[mask + 1] - start));
    }
    return texts;
}

bool PatternMatchesEach(const std::vector<std::string>& pattern,
                        const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        bool matched = false;
        for (const std::string& mask : pattern) {
            matched = matched || MatchMask(name.c_str(), mask.c_str()) == 0;
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

// The owners of masks (numbers of the tree), in the order added: each pattern
// once, at most `most` of them; true when that was all of them.
bool OwnersInOrder(const MaskQuestions& questions, const std::vector<int>& masks, size_t most,
                   std::vector<long>* patterns) {
    typedef std::pair<int32_t, int32_t> Head;  // a pattern and the later owner after it
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (int mask : masks) {
        const MaskQuestions::Owners& owners = questions.owners[static_cast<size_t>(mask)];
        heads.push({owners.first, owners.later});
    }
    patterns->clear();
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        if (head.second >= 0) {
            const MaskQuestions::LaterOwner& next =
                questions.laterOwners[static_cast<size_t>(head.second)];
            heads.push({next.pattern, next.next});
        }
        if (!patterns->empty() && patterns->back() == head.first) {
            continue;
        }
        if (patterns->size() == most) {
            return false;
        }
        patterns->push_back(head.first);
    }
    return true;
}

// The owners of masks, counted up to most.
size_t OwnerCount(const MaskQuestions& questions, const std::vector<int>& masks, size_t most) {
    size_t count = 0;
    for (int mask : masks) {
        if (count == most) {
            break;
        }
        int32_t later = questions.owners[static_cast<size_t>(mask)].later;
        for (++count; later >= 0 && count < most; ++count) {
            later = questions.laterOwners[static_cast<size_t>(later)].next;
        }
    }
    return count;
}

}  // namespace

MaskQuestions* NewMaskQuestions() { return new MaskQuestions; }

void ReleaseMaskQuestions(MaskQuestions* questions) { delete questions; }

bool MaskMatchesSomeName(MaskQuestions* questions, const std::string& mask,
                         std::string* witness) {
    bool canMatch = false;
    if (PlainMaskCanMatch(mask, &canMatch, witness)) {
        return canMatch;
    }
    size_t nodes = 0;
    return Covered(questions->codePage, questions->none, {mask}, kMostNodes, &questions->space,
                   witness, &nodes) == kNotCovered;
}

void AddEarlierPattern(MaskQuestions* questions, const std::vector<std::string>& masks) {
    const int32_t pattern = static_cast<int32_t>(questions->patternStart.size() - 1);
    for (const std::string& mask : masks) {
        const std::string dotted = Dotted(mask);
        const size_t known = questions->owners.size();
        const size_t id = static_cast<size_t>(
            AddToTrie(&questions->earlier.trie, dotted, static_cast<int>(known)));
        questions->patternMasks.push_back(static_cast<uint32_t>(id));
        questions->nodesLeft += kNodesPerMask;
        if (id == known) {
            questions->owners.push_back({pattern, -1, -1});
            questions->texts += dotted;
            questions->textStart.push_back(static_cast<uint32_t>(questions->texts.size()));
            AddSymbols(questions->codePage, dotted, &questions->earlier.symbols);
            continue;
        }
        MaskQuestions::Owners& owners = questions->owners[id];
        const int32_t last = owners.last >= 0
                                 ? questions->laterOwners[static_cast<size_t>(owners.last)].pattern
                                 : owners.first;
        if (last == pattern) {
            continue;
        }
        const int32_t entry = static_cast<int32_t>(questions->laterOwners.size());
        questions->laterOwners.push_back({pattern, -1});
        if (owners.last >= 0) {
            questions->laterOwners[static_cast<size_t>(owners.last)].next = entry;
        } else {
            owners.later = entry;
        }
        owners.last = entry;
    }
    questions->patternStart.push_back(static_cast<uint32_t>(questions->patternMasks.size()));
}

Coverage EarlierPatternsTake(MaskQuestions* questions, const std::string& mask,
                             const std::string& name, std::string* witness) {
    std::vector<int> matching;
    if (MasksMatching(questions->earlier.trie, questions->codePage, name, &matching,
                      &questions->space.steps) &&
        matching.empty()) {
        *witness = name;
        return kNotCovered;
    }
    return SearchWithin(questions, questions->earlier, {mask}, witness);
}

long FirstPatternTaking(MaskQuestions* questions, const std::vector<std::string>& masks,
                        const std::vector<std::string>& names) {
    const auto known = questions->takers.find(masks);
    if (known != questions->takers.end()) {
        return known->second;
    }
    // A pattern that takes every name of the masks owns a mask that matches
    // each of the names: the owners of those that match the name with the
    // fewest come into question, in the order added.
    std::vector<int> fewest;
    size_t fewestOwners = 0;
    bool walked = false;
    for (const std::string& name : names) {
        std::vector<int> matching;
        if (MasksMatching(questions->earlier.trie, questions->codePage, name, &matching,
                          &questions->space.steps)) {
            size_t owners = OwnerCount(*questions, matching, kMostLookedAt + 1);
            if (!walked || owners < fewestOwners) {
                fewest = matching;
                fewestOwners = owners;
                walked = true;
            }
        }
    }
    std::vector<long> candidates;
    bool all = walked && OwnersInOrder(*questions, fewest, kMostLookedAt, &candidates);
    long taker = kNoPatternTakes;
    size_t compared = 0;
    for (size_t c = 0; c < candidates.size() && taker == kNoPatternTakes; ++c) {
        const std::vector<std::string> pattern = PatternTexts(*questions, candidates[c]);
        questions->space.steps += pattern.size() * names.size();
        if (!PatternMatchesEach(pattern, names)) {
            continue;
        }
        if (++compared > kMostCompared) {
            all = false;
            break;
        }
        MaskSet set;
        for (const std::string& mask : pattern) {
            AddToSet(questions->codePage, mask, &set);
        }
        std::string witness;
        if (SearchWithin(questions, set, masks, &witness) == kCovered) {
            taker = candidates[c];
        }
    }
    if (taker >= 0) {
        // The first taker stays the first as patterns are added; that none
        // takes holds only until one is.
        questions->takers[masks] = taker;
        return taker;
    }
    return all ? kNoPatternTakes : kTakerNotSearched;
}

size_t MaskQuestionSteps(const MaskQuestions* questions) { return questions->space.steps; }

bool MaskCanMatch(const std::string& mask, std::string* witness) {
    MaskQuestions* questions = NewMaskQuestions();
    const bool canMatch = MaskMatchesSomeName(questions, mask, witness);
    ReleaseMaskQuestions(questions);
    return canMatch;
}

Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness) {
    MaskQuestions* questions = NewMaskQuestions();
    AddEarlierPattern(questions, earlier);
    Coverage coverage = kCovered;
    for (size_t m = 0; m < masks.size() && coverage != kNotCovered; ++m) {
        std::string name;
        if (MaskMatchesSomeName(questions, masks[m], &name)) {
            const Coverage taken = EarlierPatternsTake(questions, masks[m], name, witness);
            coverage = taken == kCovered ? coverage : taken;
        }
    }
    ReleaseMaskQuestions(questions);
    return coverage;
}
