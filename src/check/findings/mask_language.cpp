// The search behind mask_language.h. A mask's machine has a state: the index
// in the mask (with its final dot) times two, plus one while the second byte
// of a double-byte character of the mask is awaited; -1 is the state of no
// match. The masks asked about run as such machines. The earlier masks run
// together in a tree of their texts, whose state stands for many machines at
// once: a node (every mask through it, at that index), the star on the edge
// into a node (every mask through it, resting on that star), or a node after
// a double-byte character's first byte (awaiting its second). A search node
// is the state of every machine, the set of tree states and the state of the
// name written so far (in its body, right after its final separator, or
// ended); it is visited once.
//
// The symbols a name is written in are bytes: those of the masks (letters in
// both cases), the dot, both separators, one lead byte and one byte that no
// mask names; any other byte acts as one of these on every machine. Where the
// code page is UTF-8 a mask's '?' takes a whole character, so the name is
// written a character at a time: the masks' own multi-byte characters, one
// that no mask names and a byte that begins no character stand for all the
// others. A node tries of these only the ones that its states tell apart, and
// one of the rest: the others lead where that one does.
//
// Two shortcuts keep a question small, neither changing its answer. A node
// where no earlier mask is alive any more is searched first: the masks asked
// about alone decide whether the name goes on to match, and most questions
// end there. A node where each live machine is in step with an earlier mask
// that has the same text left is searched no further: any name that the one
// goes on to match, the other matches too.
#include "check/findings/mask_language.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <queue>
#include <set>
#include <utility>

#include "dispatch/match_mask.h"
#include "platform/platform.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"
#include "text/utf8_character.h"

namespace {

const int kNoMatch = -1;
const size_t kMostNodes = 200000;
// The nodes that the questions about earlier patterns may take in all: at
// first, and more with each mask added.
const size_t kFirstNodes = 4 * kMostNodes;
const size_t kNodesPerMask = 64;
// FirstPatternTaking looks at most at this many patterns that own a mask
// matching the name, and compares at most kMostCompared of them in full.
const size_t kMostLookedAt = 4096;
const size_t kMostCompared = 256;
// A name walked through the tree with more states than this is not walked on.
const size_t kMostWalkStates = 4096;
// A node with more tree states than this is not compared for the shortcut.
const size_t kMostComparedStates = 32;

// A set of bytes.
struct ByteSet {
    uint64_t words[4] = {0, 0, 0, 0};

    void Set(unsigned char b) { words[b >> 6] |= uint64_t{1} << (b & 63); }
    void Reset(unsigned char b) { words[b >> 6] &= ~(uint64_t{1} << (b & 63)); }
    bool Has(unsigned char b) const { return (words[b >> 6] >> (b & 63)) & 1; }
};

ByteSet Union(const ByteSet& a, const ByteSet& b) {
    ByteSet set;
    for (int w = 0; w < 4; ++w) {
        set.words[w] = a.words[w] | b.words[w];
    }
    return set;
}

// Calls visit with each byte of a that is not in b, in order, until it
// returns false.
template <typename Visit>
void EachByteNotIn(const ByteSet& a, const ByteSet& b, Visit visit) {
    for (int w = 0; w < 4; ++w) {
        for (uint64_t bits = a.words[w] & ~b.words[w]; bits != 0; bits &= bits - 1) {
            if (!visit(static_cast<unsigned char>(w * 64 + __builtin_ctzll(bits)))) {
                return;
            }
        }
    }
}

// What the code page tells of bytes, asked of the system once for many
// questions.
struct CodePage {
    bool utf8;      // a mask's '?' takes a whole character
    ByteSet leads;  // the lead bytes of double-byte characters
};

CodePage AskCodePage() {
    CodePage codePage{CodePageIsUtf8(), ByteSet()};
    for (int c = 0x80; c <= 0xFF; ++c) {
        if (IsLeadByte(static_cast<unsigned char>(c))) {
            codePage.leads.Set(static_cast<unsigned char>(c));
        }
    }
    return codePage;
}

std::string Dotted(const std::string& mask) {
    return !mask.empty() && mask.back() == '.' ? mask : mask + '.';
}

// The state after the machine of dotted takes byte b, as MatchMask walks.
int StepByte(const CodePage& codePage, const std::string& dotted, int state, unsigned char b) {
    if (state == kNoMatch) {
        return kNoMatch;
    }
    size_t at = static_cast<size_t>(state) >> 1;
    if (state & 1) {
        return static_cast<unsigned char>(dotted[at + 1]) == b ? static_cast<int>(at + 2) << 1
                                                                : kNoMatch;
    }
    for (;;) {
        if (at >= dotted.size()) {
            return kNoMatch;
        }
        unsigned char c = static_cast<unsigned char>(dotted[at]);
        if (codePage.leads.Has(c)) {
            return c == b && at + 1 < dotted.size() ? (static_cast<int>(at) << 1) | 1 : kNoMatch;
        }
        if (c == '*') {
            if (b == '.') {
                ++at;
                continue;
            }
            return static_cast<int>(at) << 1;
        }
        if (c == '?' || AsciiLower(c) == AsciiLower(b)) {
            return static_cast<int>(at + 1) << 1;
        }
        return kNoMatch;
    }
}

// A symbol of a name: a byte, or a whole multi-byte character of a UTF-8
// code page.
struct Symbol {
    char bytes[4] = {0, 0, 0, 0};
    size_t length = 0;

    Symbol() = default;
    explicit Symbol(unsigned char b) : length(1) { bytes[0] = static_cast<char>(b); }
    Symbol(const char* text, size_t size) : length(size) { std::memcpy(bytes, text, size); }
    size_t size() const { return length; }
    const char* data() const { return bytes; }
    unsigned char First() const { return static_cast<unsigned char>(bytes[0]); }
};

bool operator==(const Symbol& a, const Symbol& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length) == 0;
}

bool operator<(const Symbol& a, const Symbol& b) {
    return std::lexicographical_compare(a.bytes, a.bytes + a.length, b.bytes, b.bytes + b.length);
}

// The state after the machine takes the symbol: a byte, or a whole multi-byte
// character of a UTF-8 code page, which a star takes (it holds no dot), a '?'
// takes whole, and the same character of the mask matches.
int Step(const CodePage& codePage, const std::string& dotted, int state, const Symbol& symbol) {
    if (symbol.size() == 1) {
        return StepByte(codePage, dotted, state, symbol.First());
    }
    if (state == kNoMatch) {
        return kNoMatch;
    }
    const size_t at = static_cast<size_t>(state) >> 1;
    if (at >= dotted.size()) {
        return kNoMatch;
    }
    if (dotted[at] == '*') {
        return static_cast<int>(at) << 1;
    }
    if (dotted[at] == '?') {
        return static_cast<int>(at + 1) << 1;
    }
    return dotted.compare(at, symbol.size(), symbol.data(), symbol.size()) == 0
               ? static_cast<int>(at + symbol.size()) << 1
               : kNoMatch;
}

bool Accepts(const std::string& dotted, int state) {
    return state != kNoMatch && (state & 1) == 0 &&
           static_cast<size_t>(state >> 1) == dotted.size();
}

enum NamePart {
    kInBody = 0,         // no separator yet
    kAfterSeparator = 1, // the name's final separator: only its dot may follow
    kEnded = 2,          // the dot after the final separator: nothing follows
};

bool IsDot(const Symbol& symbol) { return symbol.size() == 1 && symbol.First() == '.'; }

// ---- The symbols a name is written in ---------------------------------------

const unsigned char kOtherBytes[] = {'#', '%', '&', '+', '-', '_', '~', '0', '1', '2', '3', '4'};
const char* const kOtherCharacters[] = {"\xC3\xA9", "\xC3\x9F", "\xE4\xB8\xAD"};

// c in the other letter case; c itself when it is no ASCII letter.
unsigned char OtherCase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : AsciiLower(c);
}

// What masks bring to the symbols: their bytes (letters in both cases) and,
// where the code page is UTF-8, their multi-byte characters.
struct MaskSymbols {
    ByteSet bytes;
    ByteSet folded;
    std::set<std::string> characters;
};

void AddSymbols(const CodePage& codePage, const std::string& dotted, MaskSymbols* symbols) {
    for (unsigned char c : dotted) {
        symbols->bytes.Set(c);
        symbols->folded.Set(AsciiLower(c));
        symbols->bytes.Set(OtherCase(c));
    }
    if (!codePage.utf8) {
        return;
    }
    for (size_t i = 0; i < dotted.size();) {
        size_t length = Utf8CharacterLength(dotted.c_str(), i);
        if (length > 1) {
            symbols->characters.insert(dotted.substr(i, length));
        }
        i += length;
    }
}

// The symbols of one question: those of the earlier masks and of its own.
struct Alphabet {
    const CodePage* codePage;
    ByteSet bytes;    // the one-byte symbols
    ByteSet unnamed;  // of those, the ones a node may find that none of its states names
    const std::set<std::string>* earlierCharacters;
    std::set<std::string> characters;  // its own, and one that no mask names
};

Alphabet MakeAlphabet(const CodePage& codePage, const MaskSymbols& earlier,
                      const MaskSymbols& own) {
    Alphabet alphabet;
    alphabet.codePage = &codePage;
    alphabet.bytes = Union(earlier.bytes, own.bytes);
    alphabet.bytes.Set('.');
    alphabet.bytes.Set('\\');
    alphabet.bytes.Set('/');
    const ByteSet folded = Union(earlier.folded, own.folded);
    for (unsigned char c : kOtherBytes) {
        if (!folded.Has(c)) {
            alphabet.bytes.Set(c);
            break;
        }
    }
    EachByteNotIn(codePage.leads, ByteSet(), [&alphabet](unsigned char lead) {
        alphabet.bytes.Set(lead);
        return false;
    });
    alphabet.earlierCharacters = &earlier.characters;
    if (codePage.utf8) {
        alphabet.bytes.words[2] = 0;
        alphabet.bytes.words[3] = 0;
        alphabet.bytes.Set(0xFF);
        alphabet.characters = own.characters;
        for (const char* other : kOtherCharacters) {
            if (earlier.characters.count(other) == 0 && own.characters.count(other) == 0) {
                alphabet.characters.insert(other);
                break;
            }
        }
    }
    alphabet.unnamed = alphabet.bytes;
    for (unsigned char c : {'.', '\\', '/'}) {
        alphabet.unnamed.Reset(c);
    }
    return alphabet;
}

bool InAlphabet(const Alphabet& alphabet, const Symbol& symbol) {
    if (symbol.size() == 1) {
        return alphabet.bytes.Has(symbol.First());
    }
    const std::string character(symbol.data(), symbol.size());
    return alphabet.characters.count(character) > 0 ||
           alphabet.earlierCharacters->count(character) > 0;
}

// The symbols that the states of a node tell apart.
struct Named {
    ByteSet bytes;
    std::vector<Symbol> characters;
    bool anyWildcard = false;  // a state that takes every symbol alike
};

// The literal at text[at] of a mask: the symbols it matches.
void NameLiteral(const Alphabet& alphabet, const char* text, size_t at, Named* named) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80 || !alphabet.codePage->utf8) {
        named->bytes.Set(c);
        named->bytes.Set(OtherCase(c));
        return;
    }
    if (c == 0xFF) {
        named->bytes.Set(c);  // the byte that begins no character, a symbol of its own
    }
    size_t length = Utf8CharacterLength(text, at);
    if (length > 1) {
        named->characters.push_back(Symbol(text + at, length));
    }
}

void NameMachineSymbols(const Alphabet& alphabet, const std::string& dotted, int state,
                        Named* named) {
    if (state == kNoMatch) {
        return;
    }
    const size_t at = static_cast<size_t>(state) >> 1;
    if (state & 1) {
        named->bytes.Set(static_cast<unsigned char>(dotted[at + 1]));
    } else if (at < dotted.size() && (dotted[at] == '*' || dotted[at] == '?')) {
        named->anyWildcard = true;
    } else if (at < dotted.size()) {
        NameLiteral(alphabet, dotted.c_str(), at, named);
    }
}

// ---- The tree of the earlier masks ------------------------------------------

struct TrieNode {
    int firstChild = -1;
    int nextSibling = -1;
    int mask = -1;           // the number of the mask whose text ends here, -1 when none
    unsigned char byte = 0;  // on the edge from its parent
};

struct MaskTrie {
    std::vector<TrieNode> nodes = std::vector<TrieNode>(1);  // [0]: the root
};

const TrieNode& NodeOf(const MaskTrie& trie, int node) {
    return trie.nodes[static_cast<size_t>(node)];
}

int ChildOf(const MaskTrie& trie, int node, unsigned char byte) {
    for (int child = NodeOf(trie, node).firstChild; child >= 0;
         child = NodeOf(trie, child).nextSibling) {
        if (NodeOf(trie, child).byte == byte) {
            return child;
        }
    }
    return -1;
}

// The node reached from node by the bytes of text, one for one; -1 when none.
int Walk(const MaskTrie& trie, int node, const char* text, size_t length) {
    for (size_t i = 0; i < length && node >= 0; ++i) {
        node = ChildOf(trie, node, static_cast<unsigned char>(text[i]));
    }
    return node;
}

int Walk(const MaskTrie& trie, int node, const std::string& text, size_t from) {
    return from >= text.size() ? node : Walk(trie, node, text.data() + from, text.size() - from);
}

// Adds dotted as mask number `mask` unless the tree holds that text already;
// the number of the mask it is.
int AddToTrie(MaskTrie* trie, const std::string& dotted, int mask) {
    int node = 0;
    for (unsigned char c : dotted) {
        int child = ChildOf(*trie, node, c);
        if (child < 0) {
            child = static_cast<int>(trie->nodes.size());
            TrieNode added;
            added.byte = c;
            added.nextSibling = trie->nodes[static_cast<size_t>(node)].firstChild;
            trie->nodes.push_back(added);
            trie->nodes[static_cast<size_t>(node)].firstChild = child;
        }
        node = child;
    }
    TrieNode& end = trie->nodes[static_cast<size_t>(node)];
    if (end.mask < 0) {
        end.mask = mask;
    }
    return end.mask;
}

enum TrieStateKind {
    kAtNode = 0,              // the masks through the node, at its depth
    kOnStar = 1,              // the masks through the node, on the star of its edge
    kAwaitingSecondByte = 2,  // the masks through the node, whose edge is a lead byte
};

int TrieState(int node, TrieStateKind kind) { return node << 2 | kind; }
int StateNode(int state) { return state >> 2; }
TrieStateKind StateKind(int state) { return static_cast<TrieStateKind>(state & 3); }

// The state of the masks through node at its depth; where each of them has
// a star next, the state of resting on it, so that one set of masks at one
// index has one state.
int AtNode(const MaskTrie& trie, int node) {
    const TrieNode& n = NodeOf(trie, node);
    if (n.mask < 0 && n.firstChild >= 0 && NodeOf(trie, n.firstChild).nextSibling < 0 &&
        NodeOf(trie, n.firstChild).byte == '*') {
        return TrieState(n.firstChild, kOnStar);
    }
    return TrieState(node, kAtNode);
}

std::vector<int> StartStates(const MaskTrie& trie) {
    if (trie.nodes[0].firstChild < 0) {
        return {};
    }
    return {AtNode(trie, 0)};
}

// The states after the masks at node take symbol, as Step and StepByte do.
void StepFromNode(const MaskTrie& trie, const CodePage& codePage, int node,
                  const Symbol& symbol, std::vector<int>* to) {
    const bool oneByte = symbol.size() == 1;
    const unsigned char b = symbol.First();
    for (int child = NodeOf(trie, node).firstChild; child >= 0;
         child = NodeOf(trie, child).nextSibling) {
        const unsigned char c = NodeOf(trie, child).byte;
        if (oneByte && codePage.leads.Has(c)) {
            if (c == b) {
                to->push_back(TrieState(child, kAwaitingSecondByte));
            }
        } else if (c == '*') {
            if (oneByte && b == '.') {
                StepFromNode(trie, codePage, child, symbol, to);
            } else {
                to->push_back(TrieState(child, kOnStar));
            }
        } else if (c == '?') {
            to->push_back(AtNode(trie, child));
        } else if (oneByte ? AsciiLower(c) == AsciiLower(b) : c == b) {
            int end = oneByte ? child : Walk(trie, child, symbol.data() + 1, symbol.size() - 1);
            if (end >= 0) {
                to->push_back(AtNode(trie, end));
            }
        }
    }
}

void StepTrieState(const MaskTrie& trie, const CodePage& codePage, int state,
                   const Symbol& symbol, std::vector<int>* to) {
    const int node = StateNode(state);
    switch (StateKind(state)) {
        case kAtNode:
            StepFromNode(trie, codePage, node, symbol, to);
            break;
        case kOnStar:
            if (IsDot(symbol)) {
                StepFromNode(trie, codePage, node, symbol, to);
            } else {
                to->push_back(state);
            }
            break;
        case kAwaitingSecondByte:
            if (symbol.size() == 1) {
                int second = ChildOf(trie, node, symbol.First());
                if (second >= 0) {
                    to->push_back(AtNode(trie, second));
                }
            }
            break;
    }
}

void StepTrieStates(const MaskTrie& trie, const CodePage& codePage,
                    const std::vector<int>& states, const Symbol& symbol,
                    std::vector<int>* to) {
    to->clear();
    if (states.empty()) {
        return;
    }
    for (int state : states) {
        StepTrieState(trie, codePage, state, symbol, to);
    }
    std::sort(to->begin(), to->end());
    to->erase(std::unique(to->begin(), to->end()), to->end());
}

bool TrieAccepts(const MaskTrie& trie, const std::vector<int>& states) {
    for (int state : states) {
        if (StateKind(state) == kAtNode && NodeOf(trie, StateNode(state)).mask >= 0) {
            return true;
        }
    }
    return false;
}

// The multi-byte characters that the masks through node begin with, each
// prefix followed by those bytes.
void NameTrieCharacters(const MaskTrie& trie, int node, std::string* prefix, Named* named) {
    if (prefix->size() > 1 && Utf8CharacterLength(prefix->c_str(), 0) == prefix->size()) {
        named->characters.push_back(Symbol(prefix->data(), prefix->size()));
        return;
    }
    if (prefix->size() == 4) {
        return;
    }
    for (int child = NodeOf(trie, node).firstChild; child >= 0;
         child = NodeOf(trie, child).nextSibling) {
        const unsigned char c = NodeOf(trie, child).byte;
        if ((c & 0xC0) == 0x80) {
            prefix->push_back(static_cast<char>(c));
            NameTrieCharacters(trie, child, prefix, named);
            prefix->pop_back();
        }
    }
}

void NameTrieSymbols(const MaskTrie& trie, const Alphabet& alphabet, int state, Named* named) {
    const int node = StateNode(state);
    if (StateKind(state) == kOnStar) {
        named->anyWildcard = true;
        return;
    }
    for (int child = NodeOf(trie, node).firstChild; child >= 0;
         child = NodeOf(trie, child).nextSibling) {
        const unsigned char c = NodeOf(trie, child).byte;
        if (StateKind(state) == kAwaitingSecondByte || alphabet.codePage->leads.Has(c)) {
            named->bytes.Set(c);
        } else if (c == '*' || c == '?') {
            named->anyWildcard = true;
        } else {
            const char text[2] = {static_cast<char>(c), '\0'};
            NameLiteral(alphabet, text, 0, named);
            if (c >= 0x80 && alphabet.codePage->utf8) {
                std::string prefix(1, static_cast<char>(c));
                NameTrieCharacters(trie, child, &prefix, named);
            }
        }
    }
}

// ---- The search ---------------------------------------------------------------

// One question: do the earlier masks (a tree, from its start states) take
// every name that one of the masks (dotted) matches?
struct Question {
    const MaskTrie* earlier;
    std::vector<int> earlierStart;
    std::vector<std::string> dotted;
    const Alphabet* alphabet;
    size_t mostNodes;
};

// A node's key: the machines' states, then the name's part, then 1 inside a
// double-byte character of the name, then 1 when its last byte is a dot, then
// the tree states in order. The keys are held one after another, found again
// by their hash.
struct SearchNodes {
    std::vector<int> keys;
    std::vector<size_t> keyStart;
    std::vector<long> parents;
    std::vector<Symbol> symbols;
    std::vector<long> slots;
};

// What a search works in, kept from one search to the next so that a run of
// small searches does not ask for memory each time.
struct SearchSpace {
    SearchNodes nodes;
    std::deque<long> queue;
    std::vector<int> key;
    std::vector<int> earlier;
    std::vector<int> earlierTo;
    std::vector<int> to;
    std::vector<Symbol> symbols;
    size_t steps = 0;  // machine and tree states stepped, for each symbol tried
};

void ClearNodes(SearchNodes* nodes) {
    nodes->keys.clear();
    nodes->keyStart.assign(1, 0);
    nodes->parents.clear();
    nodes->symbols.clear();
    nodes->slots.assign(64, -1);
}

size_t KeyHash(const int* key, size_t length) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<uint32_t>(key[i])) * 1099511628211ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
}

size_t NodeCount(const SearchNodes& nodes) { return nodes.parents.size(); }

const int* KeyOf(const SearchNodes& nodes, long node) {
    return nodes.keys.data() + nodes.keyStart[static_cast<size_t>(node)];
}

size_t KeyLength(const SearchNodes& nodes, long node) {
    const size_t n = static_cast<size_t>(node);
    return nodes.keyStart[n + 1] - nodes.keyStart[n];
}

void Slot(SearchNodes* nodes, long node) {
    const size_t mask = nodes->slots.size() - 1;
    size_t at = KeyHash(KeyOf(*nodes, node), KeyLength(*nodes, node)) & mask;
    while (nodes->slots[at] >= 0) {
        at = (at + 1) & mask;
    }
    nodes->slots[at] = node;
}

// Adds a node of key unless one is there already: its number, or -1.
long AddNode(SearchNodes* nodes, const std::vector<int>& key, long parent,
             const Symbol& symbol) {
    const size_t mask = nodes->slots.size() - 1;
    for (size_t at = KeyHash(key.data(), key.size()) & mask; nodes->slots[at] >= 0;
         at = (at + 1) & mask) {
        const long other = nodes->slots[at];
        if (KeyLength(*nodes, other) == key.size() &&
            std::equal(key.begin(), key.end(), KeyOf(*nodes, other))) {
            return -1;
        }
    }
    const long node = static_cast<long>(NodeCount(*nodes));
    nodes->keys.insert(nodes->keys.end(), key.begin(), key.end());
    nodes->keyStart.push_back(nodes->keys.size());
    nodes->parents.push_back(parent);
    nodes->symbols.push_back(symbol);
    if (NodeCount(*nodes) * 2 > nodes->slots.size()) {
        nodes->slots.assign(nodes->slots.size() * 2, -1);
        for (long n = 0; n < static_cast<long>(NodeCount(*nodes)); ++n) {
            Slot(nodes, n);
        }
    } else {
        Slot(nodes, node);
    }
    return node;
}

std::string Witness(const SearchNodes& nodes, long at) {
    std::string name;
    for (size_t n = static_cast<size_t>(at); nodes.parents[n] >= 0;
         n = static_cast<size_t>(nodes.parents[n])) {
        name.insert(0, nodes.symbols[n].data(), nodes.symbols[n].size());
    }
    return name;
}

// One symbol of each kind that no state of the node tells apart: a byte, a
// lead byte, and where there is no such byte a multi-byte character.
void AddUnnamedSymbols(const Named& named, const Alphabet& alphabet,
                       std::vector<Symbol>* symbols) {
    const ByteSet& leads = alphabet.codePage->leads;
    bool other = false;
    bool lead = leads.words[2] == 0 && leads.words[3] == 0;  // none to find
    EachByteNotIn(alphabet.unnamed, named.bytes, [&](unsigned char c) {
        bool& found = leads.Has(c) ? lead : other;
        if (!found) {
            found = true;
            symbols->push_back(Symbol(c));
        }
        return !(other && lead);
    });
    if (other || !alphabet.codePage->utf8) {
        return;
    }
    for (const std::set<std::string>* set : {alphabet.earlierCharacters, &alphabet.characters}) {
        for (const std::string& text : *set) {
            const Symbol character(text.data(), text.size());
            if (std::find(named.characters.begin(), named.characters.end(), character) ==
                named.characters.end()) {
                symbols->push_back(character);
                return;
            }
        }
    }
}

// The symbols worth trying at a node: the dot and the separators, those its
// machines tell apart, and where a machine takes any symbol, those the tree
// states tell apart and one of each kind of the rest.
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
    if (named.anyWildcard) {
        AddUnnamedSymbols(named, *q.alphabet, symbols);
    }
}

// true when the machine of dotted in state is in step with an earlier mask
// that has the same text left.
bool InStepWithEarlier(const MaskTrie& trie, const std::string& dotted, int state,
                       const std::vector<int>& earlier) {
    const size_t at = static_cast<size_t>(state) >> 1;
    const bool onStar = !(state & 1) && at < dotted.size() && dotted[at] == '*';
    for (int s : earlier) {
        int end = -1;
        if (state & 1) {
            end = StateKind(s) == kAwaitingSecondByte ? Walk(trie, StateNode(s), dotted, at + 1)
                                                     : -1;
        } else if (StateKind(s) == kAtNode) {
            end = Walk(trie, StateNode(s), dotted, at);
        } else if (StateKind(s) == kOnStar && onStar) {
            end = Walk(trie, StateNode(s), dotted, at + 1);
        }
        if (end >= 0 && NodeOf(trie, end).mask >= 0) {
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
    AddNode(&nodes, to, -1, Symbol());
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
            const long added = AddNode(&nodes, to, at, symbol);
            if (added < 0) {
                continue;
            }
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
                if (maskTakes && !TrieAccepts(*q.earlier, earlierTo)) {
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

// The symbols of a name, as the search writes names.
std::vector<Symbol> SymbolsOf(const CodePage& codePage, const std::string& name) {
    std::vector<Symbol> symbols;
    for (size_t i = 0; i < name.size();) {
        size_t length = codePage.utf8 ? Utf8CharacterLength(name.c_str(), i) : 1;
        symbols.push_back(Symbol(name.data() + i, length));
        i += length;
    }
    if (symbols.empty() || !IsDot(symbols.back())) {
        symbols.push_back(Symbol('.'));
    }
    return symbols;
}

// The masks of the tree that match name (compared as if it ended with a dot,
// as MatchMask compares it); false when the walk grew too wide to go on.
bool MasksMatching(const MaskTrie& trie, const CodePage& codePage, const std::string& name,
                   std::vector<int>* masks, size_t* steps) {
    std::vector<int> states = StartStates(trie);
    std::vector<int> to;
    for (const Symbol& symbol : SymbolsOf(codePage, name)) {
        *steps += states.size();
        StepTrieStates(trie, codePage, states, symbol, &to);
        states.swap(to);
        if (states.size() > kMostWalkStates) {
            return false;
        }
    }
    masks->clear();
    for (int state : states) {
        const int mask = NodeOf(trie, StateNode(state)).mask;
        if (StateKind(state) == kAtNode && mask >= 0) {
            masks->push_back(mask);
        }
    }
    return true;
}

// Masks with the symbols they bring.
struct MaskSet {
    MaskTrie trie;
    MaskSymbols symbols;
};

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

// A mask of ASCII bytes without a separator, the most common by far, needs
// no search: it is dead exactly when a run of stars, which stops at a dot,
// is followed by a byte other than a dot or a '?'. Otherwise a name matches
// it that takes nothing for each star, the dot the star stopped at for a '?'
// right after it, a letter for any other '?' and each other byte as it is.
// false when the mask is none of these.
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

Coverage CoveredOnce(const std::vector<std::string>& earlier,
                     const std::vector<std::string>& masks, std::string* witness) {
    const CodePage codePage = AskCodePage();
    MaskSet set;
    for (const std::string& mask : earlier) {
        AddToSet(codePage, mask, &set);
    }
    SearchSpace space;
    size_t nodes = 0;
    return Covered(codePage, set, masks, kMostNodes, &space, witness, &nodes);
}

}  // namespace

Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness) {
    return CoveredOnce(earlier, masks, witness);
}

bool MaskCanMatch(const std::string& mask, std::string* witness) {
    bool canMatch = false;
    if (PlainMaskCanMatch(mask, &canMatch, witness)) {
        return canMatch;
    }
    return CoveredOnce({}, {mask}, witness) == kNotCovered;
}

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

// ---- The questions about a file's patterns ------------------------------------

struct MaskQuestions {
    CodePage codePage = AskCodePage();
    SearchSpace space;
    MaskSet none;
    MaskSet earlier;  // the masks of the patterns added, each text numbered once
    std::vector<std::vector<std::string>> patterns;
    // The patterns that own each mask of the tree, in the order added: a list
    // per mask through owners (pattern, next entry or -1).
    std::vector<long> firstOwner;
    std::vector<long> lastOwner;
    std::vector<std::pair<long, long>> owners;
    std::map<std::vector<std::string>, long> takers;  // the takers FirstPatternTaking found
    size_t nodesLeft = kFirstNodes;
};

namespace {

// A search on the account of the questions.
Coverage SearchWithin(MaskQuestions* questions, const MaskSet& earlier,
                      const std::vector<std::string>& masks) {
    std::string witness;
    size_t nodes = 0;
    Coverage coverage = Covered(questions->codePage, earlier, masks,
                                std::min(kMostNodes, questions->nodesLeft), &questions->space,
                                &witness, &nodes);
    questions->nodesLeft -= std::min(nodes, questions->nodesLeft);
    return coverage;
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
    typedef std::pair<long, long> Head;  // a pattern and its entry in owners
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (int mask : masks) {
        const long entry = questions.firstOwner[static_cast<size_t>(mask)];
        heads.push({questions.owners[static_cast<size_t>(entry)].first, entry});
    }
    patterns->clear();
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        const long next = questions.owners[static_cast<size_t>(head.second)].second;
        if (next >= 0) {
            heads.push({questions.owners[static_cast<size_t>(next)].first, next});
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
        long entry = questions.firstOwner[static_cast<size_t>(mask)];
        for (; entry >= 0 && count < most; ++count) {
            entry = questions.owners[static_cast<size_t>(entry)].second;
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
    const long pattern = static_cast<long>(questions->patterns.size());
    questions->patterns.push_back(masks);
    for (const std::string& mask : masks) {
        const std::string dotted = Dotted(mask);
        const size_t known = questions->firstOwner.size();
        const size_t id = static_cast<size_t>(
            AddToTrie(&questions->earlier.trie, dotted, static_cast<int>(known)));
        if (id == known) {
            questions->firstOwner.push_back(-1);
            questions->lastOwner.push_back(-1);
            AddSymbols(questions->codePage, dotted, &questions->earlier.symbols);
        }
        questions->nodesLeft += kNodesPerMask;
        const long last = questions->lastOwner[id];
        if (last >= 0 && questions->owners[static_cast<size_t>(last)].first == pattern) {
            continue;
        }
        const long entry = static_cast<long>(questions->owners.size());
        questions->owners.push_back({pattern, -1});
        if (last >= 0) {
            questions->owners[static_cast<size_t>(last)].second = entry;
        } else {
            questions->firstOwner[id] = entry;
        }
        questions->lastOwner[id] = entry;
    }
}

Coverage EarlierPatternsTake(MaskQuestions* questions, const std::string& mask,
                             const std::string& name) {
    std::vector<int> matching;
    if (MasksMatching(questions->earlier.trie, questions->codePage, name, &matching,
                      &questions->space.steps) &&
        matching.empty()) {
        return kNotCovered;
    }
    return SearchWithin(questions, questions->earlier, {mask});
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
        const std::vector<std::string>& pattern =
            questions->patterns[static_cast<size_t>(candidates[c])];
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
        if (SearchWithin(questions, set, masks) == kCovered) {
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
