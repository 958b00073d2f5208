// The tree of the earlier masks and its walk, step for step as the mask
// machine (machine.h) walks one mask.
#include "check/findings/mask_language/trie.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/utf8_character.h"

namespace {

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

}  // namespace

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

int Walk(const MaskTrie& trie, int node, const char* text, size_t length) {
    for (size_t i = 0; i < length && node >= 0; ++i) {
        node = ChildOf(trie, node, static_cast<unsigned char>(text[i]));
    }
    return node;
}

int Walk(const MaskTrie& trie, int node, const std::string& text, size_t from) {
    return from >= text.size() ? node : Walk(trie, node, text.data() + from, text.size() - from);
}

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

int TrieState(int node, TrieStateKind kind) { return node << 2 | kind; }
int StateNode(int state) { return state >> 2; }
TrieStateKind StateKind(int state) { return static_cast<TrieStateKind>(state & 3); }

std::vector<int> StartStates(const MaskTrie& trie) {
    if (trie.nodes[0].firstChild < 0) {
        return {};
    }
    return {AtNode(trie, 0)};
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

