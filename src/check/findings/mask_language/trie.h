// The earlier masks held as one tree of their texts, so that masks that
// begin alike share their first steps. Each mask is held without the dot it
// ends with (Dotted): its last node ends it, and takes the final dot. The
// tree runs as one machine whose state stands for many mask machines at
// once: a node (every mask through it, at that index), the star on the edge
// into a node (every mask through it, resting on that star), a node after a
// double-byte character's first byte (awaiting its second), or a node whose
// masks took their final dot (they match the name, if it ends there). A set
// of such states, sorted, is where all the earlier masks are after a name's
// first symbols.
//
// The nodes are held in blocks, each field in an array of its own, so that a
// tree of millions of nodes takes 13 bytes a node and never needs its room
// twice while it grows.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_TRIE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_TRIE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/findings/mask_language/alphabet.h"
#include "check/findings/mask_language/code_page.h"
#include "check/findings/mask_language/machine.h"

const size_t kTrieBlockNodes = 512;

struct TrieBlock {
    int32_t firstChild[kTrieBlockNodes];
    int32_t nextSibling[kTrieBlockNodes];
    int32_t mask[kTrieBlockNodes];  // the number of the mask that ends here, -1 when none
    unsigned char byte[kTrieBlockNodes];  // on the edge from its parent
};

struct MaskTrie {
    std::vector<std::unique_ptr<TrieBlock>> blocks;
    size_t nodeCount = 0;

    MaskTrie();
    MaskTrie(MaskTrie&&) = default;
    MaskTrie& operator=(MaskTrie&&) = default;
};

// Node 0 is the root.
int FirstChild(const MaskTrie& trie, int node);
int NextSibling(const MaskTrie& trie, int node);
int MaskEndingAt(const MaskTrie& trie, int node);
unsigned char EdgeByte(const MaskTrie& trie, int node);

// Adds dotted as mask number `mask` unless the tree holds that text already;
// the number of the mask it is.
int AddToTrie(MaskTrie* trie, const std::string& dotted, int mask);

enum TrieStateKind {
    kAtNode = 0,              // the masks through the node, at its depth
    kOnStar = 1,              // the masks through the node, on the star of its edge
    kAwaitingSecondByte = 2,  // the masks through the node, whose edge is a lead byte
    kPastEnd = 3,             // the masks that end at the node took their final dot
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
bool TrieAccepts(const std::vector<int>& states);

// true when a mask of the tree in state has the text left that the machine
// of dotted has in machineState, the two in step (both on a star, both
// awaiting a second byte, or neither): any name that the machine goes on to
// match, that mask matches too.
bool TrieMaskInStep(const MaskTrie& trie, int state, const std::string& dotted,
                    int machineState);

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
