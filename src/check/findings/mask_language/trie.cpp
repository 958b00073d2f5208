// The tree of the earlier masks and its walk, step for step as the mask
// machine (machine.h) walks one mask: a mask's final dot, which the tree does
// not hold, is taken where its last node is.
#include "check/findings/mask_language/trie.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/utf8_character.h"

namespace {

// Nodes are numbered straight through the blocks: node 1000 is slot 488 of block 1, as 1000 = 512
// + 488. The blocks are held by pointer, so a block stays where it is when the list of them grows.
TrieBlock& BlockOf(MaskTrie* trie, int node) {
    return *trie->blocks[static_cast<size_t>(node) / kTrieBlockNodes];
}

const TrieBlock& BlockOf(const MaskTrie& trie, int node) {
    return *trie.blocks[static_cast<size_t>(node) / kTrieBlockNodes];
}

size_t Slot(int node) { return static_cast<size_t>(node) % kTrieBlockNodes; }

// A new node under parent on the edge byte, its parent's first child.
int NewNode(MaskTrie* trie, int parent, unsigned char byte) {
    // Numbers are given in order, so a node in slot 0 is the first of a block that does not exist
    // yet; it has to be made before BlockOf is asked for it.
    const int node = static_cast<int>(trie->nodeCount++);
    if (Slot(node) == 0) {
        trie->blocks.emplace_back(new TrieBlock);
    }
    TrieBlock& block = BlockOf(trie, node);
    block.firstChild[Slot(node)] = -1;
    block.mask[Slot(node)] = -1;
    block.byte[Slot(node)] = byte;
    // The parent's old first child is read before the parent is pointed at the new node. The other
    // way round the node would be its own sibling, and a walk over the children would not end.
    block.nextSibling[Slot(node)] = parent >= 0 ? FirstChild(*trie, parent) : -1;
    if (parent >= 0) {
        BlockOf(trie, parent).firstChild[Slot(parent)] = node;
    }
    return node;
}

int ChildOf(const MaskTrie& trie, int node, unsigned char byte) {
    // Children stand newest first, not sorted by byte, so the whole list may be walked. Bytes are
    // compared exactly: 'A' and 'a' are separate edges.
    for (int child = FirstChild(trie, node); child >= 0; child = NextSibling(trie, child)) {
        if (EdgeByte(trie, child) == byte) {
            return child;
        }
    }
    return -1;
}

// The node reached from node by the bytes of text, one for one; -1 when none.
int Walk(const MaskTrie& trie, int node, const char* text, size_t length) {
    // An empty text gives node back, and a node of -1 stays -1.
    for (size_t i = 0; i < length && node >= 0; ++i) {
        node = ChildOf(trie, node, static_cast<unsigned char>(text[i]));
    }
    return node;
}

bool EndsMask(const MaskTrie& trie, int node) { return MaskEndingAt(trie, node) >= 0; }

// The state of the masks through node at its depth; where each of them has
// a star next, the state of resting on it, so that one set of masks at one
// index has one state.
int AtNode(const MaskTrie& trie, int node) {
    // With "a*b" alone in the tree, the state after 'a' is resting on the star. With "ab" there
    // too, the node has two edges and stays kAtNode, since its masks differ in what comes next; so
    // it does when a mask ends there and still needs its final dot.
    const int first = FirstChild(trie, node);
    if (!EndsMask(trie, node) && first >= 0 && NextSibling(trie, first) < 0 &&
        EdgeByte(trie, first) == '*') {
        return TrieState(first, kOnStar);
    }
    return TrieState(node, kAtNode);
}

// The states after the masks at node take symbol, as Step and StepByte do;
// a dot is the final one of the masks that end there.
void StepFromNode(const MaskTrie& trie, const CodePage& codePage, int node,
                  const Symbol& symbol, std::vector<int>* to) {
    const bool oneByte = symbol.size() == 1;
    const unsigned char b = symbol.First();
    // The edges are still tried after this. With "a" and "a.b" in the tree, a dot after 'a' both
    // ends the first mask and follows the '.' edge of the second.
    if (IsDot(symbol) && EndsMask(trie, node)) {
        to->push_back(TrieState(node, kPastEnd));
    }
    for (int child = FirstChild(trie, node); child >= 0; child = NextSibling(trie, child)) {
        const unsigned char c = EdgeByte(trie, child);
        // A lead byte met by a one-byte symbol is compared without case folding, and the mask then
        // waits for the second byte of its character.
        if (oneByte && codePage.leads.Has(c)) {
            if (c == b) {
                to->push_back(TrieState(child, kAwaitingSecondByte));
            }
        } else if (c == '*') {
            // A star does not take a dot, so the dot is offered to what follows the star. For
            // "*.txt" it goes on to the '.' edge; for "*" alone the star's node ends the mask and
            // the dot is its final one. Stars in a row are passed the same way, by recursion.
            if (oneByte && b == '.') {
                StepFromNode(trie, codePage, child, symbol, to);
            } else {
                to->push_back(TrieState(child, kOnStar));
            }
        } else if (c == '?') {
            // A '?' takes one whole symbol, be it a dot or a multi-byte character.
            to->push_back(AtNode(trie, child));
        } else if (oneByte ? AsciiLower(c) == AsciiLower(b) : c == b) {
            // A multi-byte symbol has matched its first byte on this edge; its other bytes must
            // follow down the tree, compared exactly. The loop goes on after a match, as 'A' and
            // 'a' edges both take an 'a'.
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
            // The node of this state lies past the star, so a dot is stepped from that same node,
            // while another symbol leaves the state as it was.
            if (IsDot(symbol)) {
                StepFromNode(trie, codePage, node, symbol, to);
            } else {
                to->push_back(state);
            }
            break;
        case kAwaitingSecondByte:
            if (symbol.size() == 1) {
                // A mask that ends in a lead byte takes its final dot as the
                // second byte.
                if (IsDot(symbol) && EndsMask(trie, node)) {
                    to->push_back(TrieState(node, kPastEnd));
                }
                // The second byte is matched as it is: a '*' or '?' edge is no wildcard here, and
                // case counts.
                int second = ChildOf(trie, node, symbol.First());
                if (second >= 0) {
                    to->push_back(AtNode(trie, second));
                }
            }
            break;
        // Nothing follows the final dot, so a further symbol drops the state: the mask "a" does
        // not match "a.b".
        case kPastEnd:
            break;
    }
}

// The multi-byte characters that the masks through node begin with, each
// prefix followed by those bytes.
void NameTrieCharacters(const MaskTrie& trie, int node, std::string* prefix, Named* named) {
    // A complete character ends this branch, as the bytes below it belong to later symbols.
    if (prefix->size() > 1 && Utf8CharacterLength(prefix->c_str(), 0) == prefix->size()) {
        named->characters.push_back(Symbol(prefix->data(), prefix->size()));
        return;
    }
    // UTF-8 characters take at most four bytes, so a longer prefix cannot become one.
    if (prefix->size() == 4) {
        return;
    }
    for (int child = FirstChild(trie, node); child >= 0; child = NextSibling(trie, child)) {
        const unsigned char c = EdgeByte(trie, child);
        // Continuation bytes are 0x80 to 0xBF. The one prefix is shared by the whole recursion, so
        // each byte pushed is popped again before the next sibling.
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
        // Outside UTF-8 each byte is a symbol of its own, so a double-byte character reaches the
        // tree as two steps, by way of kAwaitingSecondByte.
        size_t length = codePage.utf8 ? Utf8CharacterLength(name.c_str(), i) : 1;
        symbols.push_back(Symbol(name.data() + i, length));
        i += length;
    }
    // "ab" and "ab." both give a, b and a dot, and an empty name gives the dot alone.
    if (symbols.empty() || !IsDot(symbols.back())) {
        symbols.push_back(Symbol('.'));
    }
    return symbols;
}

}  // namespace

MaskTrie::MaskTrie() { NewNode(this, -1, 0); }

int FirstChild(const MaskTrie& trie, int node) {
    return BlockOf(trie, node).firstChild[Slot(node)];
}

int NextSibling(const MaskTrie& trie, int node) {
    return BlockOf(trie, node).nextSibling[Slot(node)];
}

int MaskEndingAt(const MaskTrie& trie, int node) { return BlockOf(trie, node).mask[Slot(node)]; }

unsigned char EdgeByte(const MaskTrie& trie, int node) {
    return BlockOf(trie, node).byte[Slot(node)];
}

int AddToTrie(MaskTrie* trie, const std::string& dotted, int mask) {
    int node = 0;
    // The final dot is left out: "ab." adds the nodes for 'a' and 'b' and ends at the latter.
    // Writing the test as i + 1 keeps an empty text from wrapping below zero.
    for (size_t i = 0; i + 1 < dotted.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(dotted[i]);
        const int child = ChildOf(*trie, node, c);
        node = child >= 0 ? child : NewNode(trie, node, c);
    }
    int32_t& end = BlockOf(trie, node).mask[Slot(node)];
    // The first number given to a text stays, so a caller that gets back another number than its
    // own has added a duplicate.
    if (end < 0) {
        end = mask;
    }
    return end;
}

// The kind fills the two low bits: node 5 on its star is 5 * 4 + 1 = 21, and 21 >> 2 gives 5 back,
// 21 & 3 gives 1.
int TrieState(int node, TrieStateKind kind) { return node << 2 | kind; }
int StateNode(int state) { return state >> 2; }
TrieStateKind StateKind(int state) { return static_cast<TrieStateKind>(state & 3); }

std::vector<int> StartStates(const MaskTrie& trie) {
    // A tree without masks has no states at all, which lets StepTrieStates return at once.
    if (FirstChild(trie, 0) < 0 && !EndsMask(trie, 0)) {
        return {};
    }
    return {AtNode(trie, 0)};
}

void StepTrieStates(const MaskTrie& trie, const CodePage& codePage,
                    const std::vector<int>& states, const Symbol& symbol,
                    std::vector<int>* to) {
    // The vector to must not be states itself, or this would empty the set before it is stepped.
    to->clear();
    if (states.empty()) {
        return;
    }
    for (int state : states) {
        StepTrieState(trie, codePage, state, symbol, to);
    }
    // Sorting makes equal sets equal vectors, whatever order the edges were walked in.
    std::sort(to->begin(), to->end());
    to->erase(std::unique(to->begin(), to->end()), to->end());
}

bool TrieAccepts(const std::vector<int>& states) {
    for (int state : states) {
        if (StateKind(state) == kPastEnd) {
            return true;
        }
    }
    return false;
}

bool TrieMaskInStep(const MaskTrie& trie, int state, const std::string& dotted,
                    int machineState) {
    // The machine's state is its index in dotted times two, plus one while it awaits a second
    // byte: 5 is index 2, awaiting.
    const size_t at = static_cast<size_t>(machineState) >> 1;
    const bool awaiting = (machineState & 1) != 0;
    const bool onStar = !awaiting && at < dotted.size() && dotted[at] == '*';
    // The text that must follow in the tree: the machine's, but for its final dot.
    size_t from = at;
    switch (StateKind(state)) {
        // A machine on a star is let through: a node with several edges stays kAtNode even if one
        // is a star, and the walk below then takes that star as text.
        case kAtNode:
            if (awaiting) {
                return false;
            }
            break;
        case kOnStar:
            if (!onStar) {
                return false;
            }
            // The node is already past the star's edge, so the text to compare starts after the
            // star.
            from = at + 1;
            break;
        case kAwaitingSecondByte:
            if (!awaiting) {
                return false;
            }
            from = at + 1;
            break;
        case kPastEnd:
            return !awaiting && at == dotted.size();
    }
    // This also keeps the length below from wrapping. For "a*b." with the machine on the star,
    // from is 2 and the length 4 - 1 - 2 = 1, which leaves "b" to walk.
    if (from >= dotted.size()) {
        return false;
    }
    const int end = Walk(trie, StateNode(state), dotted.data() + from, dotted.size() - 1 - from);
    return end >= 0 && EndsMask(trie, end);
}

void NameTrieSymbols(const MaskTrie& trie, const Alphabet& alphabet, int state, Named* named) {
    const int node = StateNode(state);
    // Resting on a star, the state is the same after any symbol but a dot, so the edges beyond the
    // star name nothing yet.
    if (StateKind(state) == kOnStar) {
        named->anyWildcard = true;
        return;
    }
    if (StateKind(state) == kPastEnd) {
        return;
    }
    for (int child = FirstChild(trie, node); child >= 0; child = NextSibling(trie, child)) {
        const unsigned char c = EdgeByte(trie, child);
        if (StateKind(state) == kAwaitingSecondByte || alphabet.codePage->leads.Has(c)) {
            named->bytes.Set(c);
        } else if (c == '*' || c == '?') {
            named->anyWildcard = true;
        } else {
            const char text[2] = {static_cast<char>(c), '\0'};
            NameLiteral(alphabet, text, 0, named);
            // A byte from 0x80 up may begin a character whose other bytes lie further down the
            // tree, so these are followed to name it whole.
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
        // The walk gives up before *masks is touched, so on false it still holds what the caller
        // had in it.
        if (states.size() > kMostWalkStates) {
            return false;
        }
    }
    masks->clear();
    for (int state : states) {
        // A mask that took its final dot earlier in the name has dropped out by now, so these
        // matched the whole name. They come in the order of their nodes, not of their numbers.
        if (StateKind(state) == kPastEnd) {
            masks->push_back(MaskEndingAt(trie, StateNode(state)));
        }
    }
    return true;
}
