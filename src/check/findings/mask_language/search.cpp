// The search, breadth first but for the shortcuts that keep a question
// small, none changing its answer. A node where no earlier mask is alive any
// more is searched first: the masks asked about alone decide whether the name
// goes on to match, and most questions end there. A node where each live
// machine is in step with an earlier mask that has the same text left is
// searched no further: any name that the one goes on to match, the other
// matches too. A node whose machines are where an earlier node's are, with
// more earlier masks alive, is not searched (node_store.h): where a name
// would lead from it, it leads from the other, and an earlier mask that takes
// it there takes it here too.
#include "check/findings/mask_language/search.h"

#include <algorithm>

#include "text/ascii.h"

namespace {

// A node with more tree states than this is not compared for the shortcut.
const size_t kMostComparedStates = 32;

enum NamePart {
    kInBody = 0,         // no separator yet
    kAfterSeparator = 1, // the name's final separator: only its dot may follow
    kEnded = 2,          // the dot after the final separator: nothing follows
};

// One question: do the earlier masks (a tree, from its start states) take
// every name that one of the masks (dotted) matches?
struct Question {
    const MaskTrie* earlier;
    std::vector<int> earlierStart;
    std::vector<std::string> dotted;
    const Alphabet* alphabet;
    size_t mostNodes;
};

// The symbols worth trying at a node: the dot and the separators, those its
// machines tell apart, and where a machine takes any symbol, one of each kind
// of those no state tells apart and those the tree states tell apart.
void SymbolsToTry(const Question& q, const int* key, const std::vector<int>& earlier,
                  std::vector<Symbol>* symbols) {
    const size_t machines = q.dotted.size();
    symbols->clear();
    if (key[machines] == kAfterSeparator) {
        symbols->push_back(Symbol('.'));
        return;
    }
    Named named;
    for (unsigned char c : {'.', '\\', '/'}) {
        named.bytes.Set(c);
    }
    for (size_t m = 0; m < machines; ++m) {
        NameMachineSymbols(*q.alphabet, q.dotted[m], key[m], &named);
    }
    if (named.anyWildcard) {
        for (int state : earlier) {
            NameTrieSymbols(*q.earlier, *q.alphabet, state, &named);
        }
        // First: where no earlier mask names the symbol, fewest of them stay
        // alive, and the nodes the named ones lead to are then needless.
        AddUnnamedSymbols(named, *q.alphabet, symbols);
    }
    EachByteNotIn(named.bytes, ByteSet(), [&q, symbols](unsigned char b) {
        if (q.alphabet->bytes.Has(b)) {
            symbols->push_back(Symbol(b));
        }
        return true;
    });
    std::sort(named.characters.begin(), named.characters.end());
    named.characters.erase(std::unique(named.characters.begin(), named.characters.end()),
                           named.characters.end());
    for (const Symbol& character : named.characters) {
        if (InAlphabet(*q.alphabet, character)) {
            symbols->push_back(character);
        }
    }
}

// true when the machine of dotted in state is in step with an earlier mask
// that has the same text left.
bool InStepWithEarlier(const MaskTrie& trie, const std::string& dotted, int state,
                       const std::vector<int>& earlier) {
    for (int s : earlier) {
        if (TrieMaskInStep(trie, s, dotted, state)) {
            return true;
        }
    }
    return false;
}

bool AllInStep(const Question& q, const std::vector<int>& key, const std::vector<int>& earlier) {
    if (earlier.empty() || earlier.size() > kMostComparedStates) {
        return false;
    }
    for (size_t m = 0; m < q.dotted.size(); ++m) {
        if (key[m] != kNoMatch && !InStepWithEarlier(*q.earlier, q.dotted[m], key[m], earlier)) {
            return false;
        }
    }
    return true;
}

Coverage Search(const Question& q, SearchSpace* space, std::string* witness,
                size_t* nodesTaken) {
    const CodePage& codePage = *q.alphabet->codePage;
    const size_t machines = q.dotted.size();
    SearchNodes& nodes = space->nodes;
    std::deque<long>& queue = space->queue;
    std::vector<int>& key = space->key;
    std::vector<int>& earlier = space->earlier;
    std::vector<int>& earlierTo = space->earlierTo;
    std::vector<int>& to = space->to;
    std::vector<Symbol>& symbols = space->symbols;
    ClearNodes(&nodes);
    to.assign(machines + 3, 0);
    to[machines] = kInBody;
    to.insert(to.end(), q.earlierStart.begin(), q.earlierStart.end());
    NoteTreeStates(&nodes, AddNode(&nodes, to, -1, Symbol()), machines + 3);
    queue.assign(1, 0);
    Coverage coverage = kCovered;
    while (!queue.empty() && coverage == kCovered) {
        const long at = queue.front();
        queue.pop_front();
        key.assign(KeyOf(nodes, at), KeyOf(nodes, at) + KeyLength(nodes, at));
        earlier.assign(key.begin() + static_cast<long>(machines) + 3, key.end());
        const int part = key[machines];
        const int insideCharacter = key[machines + 1];
        if (part == kEnded) {
            continue;
        }
        SymbolsToTry(q, key.data(), earlier, &symbols);
        for (const Symbol& symbol : symbols) {
            const unsigned char b = symbol.First();
            const bool oneByte = symbol.size() == 1;
            to.assign(machines + 3, 0);
            to[machines] = part == kAfterSeparator ? kEnded : kInBody;
            to[machines + 2] = IsDot(symbol);
            if (part == kInBody && !insideCharacter && oneByte) {
                if (codePage.leads.Has(b)) {
                    to[machines + 1] = 1;
                } else if (IsWindowsSeparator(b)) {
                    to[machines] = kAfterSeparator;
                }
            }
            space->steps += machines + earlier.size();
            bool anyMask = false;
            for (size_t m = 0; m < machines; ++m) {
                to[m] = Step(codePage, q.dotted[m], key[m], symbol);
                anyMask = anyMask || to[m] != kNoMatch;
            }
            if (!anyMask) {
                continue;
            }
            StepTrieStates(*q.earlier, codePage, earlier, symbol, &earlierTo);
            to.insert(to.end(), earlierTo.begin(), earlierTo.end());
            if (Needless(nodes, to, machines + 3)) {
                continue;
            }
            const long added = AddNode(&nodes, to, at, symbol);
            if (added < 0) {
                continue;
            }
            NoteTreeStates(&nodes, added, machines + 3);
            if (NodeCount(nodes) > q.mostNodes) {
                coverage = kCoverageUndecided;
                break;
            }
            // The name may end at any dot: in its body, or right after its final
            // separator.
            if (IsDot(symbol)) {
                bool maskTakes = false;
                for (size_t m = 0; m < machines; ++m) {
                    maskTakes = maskTakes || Accepts(q.dotted[m], to[m]);
                }
                if (maskTakes && !TrieAccepts(earlierTo)) {
                    *witness = Witness(nodes, added);
                    coverage = kNotCovered;
                    break;
                }
            }
            if (AllInStep(q, to, earlierTo)) {
                continue;
            }
            if (earlierTo.empty()) {
                queue.push_front(added);
            } else {
                queue.push_back(added);
            }
        }
    }
    *nodesTaken = NodeCount(nodes);
    return coverage;
}

}  // namespace

void AddToSet(const CodePage& codePage, const std::string& mask, MaskSet* set) {
    const std::string dotted = Dotted(mask);
    AddToTrie(&set->trie, dotted, 0);
    AddSymbols(codePage, dotted, &set->symbols);
}

Coverage Covered(const CodePage& codePage, const MaskSet& earlier,
                 const std::vector<std::string>& masks, size_t mostNodes, SearchSpace* space,
                 std::string* witness, size_t* nodesTaken) {
    MaskSymbols own;
    Question q{&earlier.trie, StartStates(earlier.trie), {}, nullptr, mostNodes};
    for (const std::string& mask : masks) {
        q.dotted.push_back(Dotted(mask));
        AddSymbols(codePage, q.dotted.back(), &own);
    }
    const Alphabet alphabet = MakeAlphabet(codePage, earlier.symbols, own);
    q.alphabet = &alphabet;
    return Search(q, space, witness, nodesTaken);
}

bool PlainMaskCanMatch(const std::string& mask, bool* canMatch, std::string* witness) {
    const std::string dotted = Dotted(mask);
    for (unsigned char c : dotted) {
        if (c >= 0x80 || IsWindowsSeparator(c)) {
            return false;
        }
    }
    std::string name;
    bool afterStar = false;
    for (char c : dotted) {
        if (c == '*') {
            afterStar = true;
            continue;
        }
        if (afterStar && c != '.' && c != '?') {
            *canMatch = false;
            return true;
        }
        name += c != '?' ? c : afterStar ? '.' : 'x';
        afterStar = false;
    }
    *canMatch = true;
    *witness = name;
    return true;
}
