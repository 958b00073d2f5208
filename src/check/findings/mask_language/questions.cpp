// The questions of questions.h over one search (search.h): the earlier
// patterns' masks in one tree, the patterns that own each of its masks, and
// the budget of nodes that all questions share.
#include "check/findings/mask_language/questions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <unordered_map>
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
// EarlierPatternsTake compares this many patterns alone before it searches
// all the earlier masks.
const size_t kFirstSearches = 4;
// The patterns kept ready to be compared, at most this many.
const size_t kMostComparedKept = 1024;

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
    MasksOfPattern masksOf;
    void* masksContext;
    SearchSpace space;
    MaskSet none;
    MaskSet earlier;  // the masks of the patterns added, each text numbered once
    long patterns = 0;
    // The patterns that own each mask, in the order added: the first, and the
    // later ones, in a list through laterOwners, for the few masks that have
    // them (the first and last entry).
    std::vector<int32_t> firstOwner;
    struct LaterOwner {
        int32_t pattern;
        int32_t next;
    };
    std::vector<LaterOwner> laterOwners;
    std::unordered_map<uint32_t, std::pair<int32_t, int32_t>> laterOfMask;
    std::map<std::vector<std::string>, long> takers;  // the takers FirstPatternTaking found
    // Patterns that came into question lately, with their masks made ready to
    // be compared: a pattern that takes a common name (*.txt) comes into
    // question again and again.
    struct Compared {
        std::vector<std::string> masks;  // those some name can match
        MaskSet set;
        bool setMade = false;
    };
    std::unordered_map<long, std::unique_ptr<Compared>> compared;
    // The last name walked through the tree of earlier masks, while the tree
    // is as it was: a question about a mask and the one about who takes it
    // walk the same name.
    std::string walkedName;
    size_t walkedAt = SIZE_MAX;  // how many masks the tree held then
    bool walkedWhole = false;
    std::vector<int> walkedMasks;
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

// The masks of pattern that some name can match, as they were added, and
// their set made when asked for.
MaskQuestions::Compared& ComparedPattern(MaskQuestions* questions, long pattern) {
    auto kept = questions->compared.find(pattern);
    if (kept != questions->compared.end()) {
        return *kept->second;
    }
    if (questions->compared.size() == kMostComparedKept) {
        questions->compared.clear();
    }
    std::unique_ptr<MaskQuestions::Compared> made(new MaskQuestions::Compared);
    for (std::string& mask : questions->masksOf(questions->masksContext, pattern)) {
        std::string witness;
        if (MaskMatchesSomeName(questions, mask, &witness)) {
            made->masks.push_back(std::move(mask));
        }
    }
    return *questions->compared.emplace(pattern, std::move(made)).first->second;
}

// MasksMatching on the tree of earlier masks.
bool EarlierMasksMatching(MaskQuestions* questions, const std::string& name,
                          std::vector<int>* masks) {
    if (questions->walkedAt != questions->firstOwner.size() || questions->walkedName != name) {
        questions->walkedWhole =
            MasksMatching(questions->earlier.trie, questions->codePage, name,
                          &questions->walkedMasks, &questions->space.steps);
        questions->walkedName = name;
        questions->walkedAt = questions->firstOwner.size();
    }
    *masks = questions->walkedMasks;
    return questions->walkedWhole;
}

// The first of the later owners of mask, -1 when none.
int32_t FirstLaterOwner(const MaskQuestions& questions, int mask) {
    const auto later = questions.laterOfMask.find(static_cast<uint32_t>(mask));
    return later != questions.laterOfMask.end() ? later->second.first : -1;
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

// A name made from mask: each star as nothing or as star, each '?' as a
// letter, the rest as it is.
std::string Filled(const std::string& mask, const char* star) {
    std::string name;
    for (size_t i = 0; i < mask.size(); i += CharacterLength(mask.c_str(), i)) {
        const size_t length = CharacterLength(mask.c_str(), i);
        if (length == 1 && mask[i] == '*') {
            name += star;
        } else if (length == 1 && mask[i] == '?') {
            name += 'q';
        } else {
            name.append(mask, i, length);
        }
    }
    return name;
}

// true when name can be a path's last component: no separator but one at its
// end.
bool IsLastComponent(const std::string& name) {
    for (size_t i = 0; i < name.size(); i += CharacterLength(name.c_str(), i)) {
        if (CharacterLength(name.c_str(), i) == 1 && IsWindowsSeparator(name[i]) &&
            i + 1 != name.size()) {
            return false;
        }
    }
    return true;
}

// A few names that one of masks matches, beside the ones given: a pattern
// that takes every name of the masks matches them all, and one that does
// not needs no search.
std::vector<std::string> SampleNames(const std::vector<std::string>& masks) {
    std::vector<std::string> names;
    for (const std::string& mask : masks) {
        for (const char* star : {"", "zz"}) {
            const std::string name = Filled(mask, star);
            if (IsLastComponent(name) && MatchMask(name.c_str(), mask.c_str()) == 0) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// The owners of masks (numbers of the tree), in the order added: each pattern
// once, at most `most` of them; true when that was all of them.
bool OwnersInOrder(const MaskQuestions& questions, const std::vector<int>& masks, size_t most,
                   std::vector<long>* patterns) {
    typedef std::pair<int32_t, int32_t> Head;  // a pattern and the later owner after it
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (int mask : masks) {
        heads.push({questions.firstOwner[static_cast<size_t>(mask)],
                    FirstLaterOwner(questions, mask)});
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
        int32_t later = FirstLaterOwner(questions, mask);
        for (++count; later >= 0 && count < most; ++count) {
            later = questions.laterOwners[static_cast<size_t>(later)].next;
        }
    }
    return count;
}

}  // namespace

MaskQuestions* NewMaskQuestions(MasksOfPattern masksOf, void* context) {
    MaskQuestions* questions = new MaskQuestions;
    questions->masksOf = masksOf;
    questions->masksContext = context;
    return questions;
}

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
    const int32_t pattern = static_cast<int32_t>(questions->patterns++);
    for (const std::string& mask : masks) {
        const std::string dotted = Dotted(mask);
        const size_t known = questions->firstOwner.size();
        const size_t id = static_cast<size_t>(
            AddToTrie(&questions->earlier.trie, dotted, static_cast<int>(known)));
        questions->nodesLeft += kNodesPerMask;
        if (id == known) {
            questions->firstOwner.push_back(pattern);
            AddSymbols(questions->codePage, dotted, &questions->earlier.symbols);
            continue;
        }
        auto later = questions->laterOfMask.find(static_cast<uint32_t>(id));
        const int32_t last =
            later != questions->laterOfMask.end()
                ? questions->laterOwners[static_cast<size_t>(later->second.second)].pattern
                : questions->firstOwner[id];
        if (last == pattern) {
            continue;
        }
        const int32_t entry = static_cast<int32_t>(questions->laterOwners.size());
        questions->laterOwners.push_back({pattern, -1});
        if (later != questions->laterOfMask.end()) {
            questions->laterOwners[static_cast<size_t>(later->second.second)].next = entry;
            later->second.second = entry;
        } else {
            questions->laterOfMask.emplace(static_cast<uint32_t>(id), std::make_pair(entry, entry));
        }
    }
}

namespace {

// FirstPatternTaking, after at most mostSearched searches: *stopped tells
// that it stopped there, before it knew.
long TakerOf(MaskQuestions* questions, const std::vector<std::string>& masks,
             const std::vector<std::string>& names, size_t mostSearched, bool* stopped) {
    *stopped = false;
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
        if (EarlierMasksMatching(questions, name, &matching)) {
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
    size_t searched = 0;
    const std::vector<std::string> samples = SampleNames(masks);
    for (size_t c = 0; c < candidates.size() && taker == kNoPatternTakes; ++c) {
        MaskQuestions::Compared& pattern = ComparedPattern(questions, candidates[c]);
        questions->space.steps += pattern.masks.size() * names.size();
        if (!PatternMatchesEach(pattern.masks, names)) {
            continue;
        }
        if (++compared > kMostCompared) {
            all = false;
            break;
        }
        if (!PatternMatchesEach(pattern.masks, samples)) {
            continue;
        }
        if (searched++ == mostSearched) {
            *stopped = true;
            return kTakerNotSearched;
        }
        if (!pattern.setMade) {
            for (const std::string& mask : pattern.masks) {
                AddToSet(questions->codePage, mask, &pattern.set);
            }
            pattern.setMade = true;
        }
        std::string witness;
        if (SearchWithin(questions, pattern.set, masks, &witness) == kCovered) {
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

}  // namespace

long FirstPatternTaking(MaskQuestions* questions, const std::vector<std::string>& masks,
                        const std::vector<std::string>& names) {
    bool stopped = false;
    return TakerOf(questions, masks, names, SIZE_MAX, &stopped);
}

Coverage EarlierPatternsTake(MaskQuestions* questions, const std::string& mask,
                             const std::string& name, std::string* witness, long* taker) {
    *taker = kNoPatternTakes;
    std::vector<int> matching;
    if (EarlierMasksMatching(questions, name, &matching) && matching.empty()) {
        *witness = name;
        return kNotCovered;
    }
    // A pattern that takes it alone is looked for first, in a few searches of
    // a few masks each, where a search of all the earlier masks costs more.
    bool stopped = false;
    const long first = TakerOf(questions, {mask}, {name}, kFirstSearches, &stopped);
    if (first >= 0) {
        *taker = first;
        return kCovered;
    }
    const Coverage coverage = SearchWithin(questions, questions->earlier, {mask}, witness);
    if (coverage == kCovered) {
        *taker = stopped ? FirstPatternTaking(questions, {mask}, {name}) : first;
    }
    return coverage;
}

size_t MaskQuestionSteps(const MaskQuestions* questions) { return questions->space.steps; }

bool MaskCanMatch(const std::string& mask, std::string* witness) {
    MaskQuestions* questions = NewMaskQuestions(nullptr, nullptr);
    const bool canMatch = MaskMatchesSomeName(questions, mask, witness);
    ReleaseMaskQuestions(questions);
    return canMatch;
}

namespace {

std::vector<std::string> TheEarlierMasks(void* context, long) {
    return *static_cast<const std::vector<std::string>*>(context);
}

}  // namespace

Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness) {
    std::vector<std::string> added = earlier;
    MaskQuestions* questions = NewMaskQuestions(TheEarlierMasks, &added);
    AddEarlierPattern(questions, earlier);
    Coverage coverage = kCovered;
    for (size_t m = 0; m < masks.size() && coverage != kNotCovered; ++m) {
        std::string name;
        long taker = kNoPatternTakes;
        if (MaskMatchesSomeName(questions, masks[m], &name)) {
            const Coverage taken =
                EarlierPatternsTake(questions, masks[m], name, witness, &taker);
            coverage = taken == kCovered ? coverage : taken;
        }
    }
    ReleaseMaskQuestions(questions);
    return coverage;
}
