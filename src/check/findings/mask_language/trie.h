// The earlier masks held as one tree of their texts (each dotted), so that
// masks that begin alike share their first steps. The tree runs as one
// machine whose state stands for many mask machines at once: a node (every
// mask through it, at that index), the star on the edge into a node (every
// mask through it, resting on that star), or a node after a double-byte
// character's first byte (awaiting its second). A set of such states, sorted,
// is where all the earlier masks are after a name's first symbols.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_TRIE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_TRIE_H

#include <cstddef>
#include <string>
#include <vector>

#include "check/findings/mask_language/alphabet.h"
#include "check/findings/mask_language/code_page.h"
#include "check/findings/mask_language/machine.h"

struct TrieNode {
    int firstChild = -1;
    int nextSibling = -1;
    int mask = -1;           // the number of the mask whose text ends here, -1 when none
    unsigned char byte = 0;  // on the edge from its parent
};

struct MaskTrie {
    std::vector<TrieNode> nodes = std::vector<TrieNode>(1);  // [0]: the root
};

const TrieNode& NodeOf(const MaskTrie& trie, int node);

// The child of node on the edge byte; -1 when none.
int ChildOf(const MaskTrie& trie, int node, unsigned char byte);

// The node reached from node by the bytes of text, one for one; -1 when none.
int Walk(const MaskTrie& trie, int node, const char* text, size_t length);

// The same for the bytes of text from index from on.
int Walk(const MaskTrie& trie, int node, const std::string& text, size_t from);

// Adds dotted as mask number `mask` unless the tree holds that text already;
// the number of the mask it is.
int AddToTrie(MaskTrie* trie, const std::string& dotted, int mask);

enum TrieStateKind {
    kAtNode = 0,              // the masks through the node, at its depth
    kOnStar = 1,              // the masks through the node, on the star of its edge
    kAwaitingSecondByte = 2,  // the masks through the node, whose edge is a lead byte
};

int TrieState(int node, TrieStateKind kind);
int StateNode(int state);
TrieStateKind StateKind(int state);

// The states of the tree before a name's first symbol.
std::vector<int> StartStates(const MaskTrie& trie);

// The states after the tree in states takes symbol, sorted, each once.
void StepTrieStates(const MaskTrie& trie, const CodePage& codePage,
                    const std::vector<int>& states, const Symbol& symbol,
                    std::vector<int>* to);

// true when one of the masks in states has matched the name it took.
bool TrieAccepts(const MaskTrie& trie, const std::vector<int>& states);

// The symbols that the tree in state tells apart.
void NameTrieSymbols(const MaskTrie& trie, const Alphabet& alphabet, int state, Named* named);

// Names are walked through the tree with at most this many states.
const size_t kMostWalkStates = 4096;

// The masks of the tree that match name (compared as if it ended with a dot,
// as MatchMask compares it); false when the walk grew too wide to go on. Each
// state stepped counts in *steps.
bool MasksMatching(const MaskTrie& trie, const CodePage& codePage, const std::string& name,
                   std::vector<int>* masks, size_t* steps);

#endif
