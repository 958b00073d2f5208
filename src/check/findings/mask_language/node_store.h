// The nodes of one search, each visited once: a node's key is the state of
// every machine of the masks asked about, then the name's part, then 1 inside
// a double-byte character of the name, then 1 when its last byte is a dot,
// then the tree states in order. The keys are held one after another, found
// again by their hash; each node keeps its parent and the symbol that led to
// it, so that the name that reaches a node can be written out.
//
// A node also stands for every node of the same machine states whose tree
// states are more: a name the masks asked about go on to match from there
// and no earlier mask does, they match from the node too, and none of its
// fewer tree states can match it either. Such nodes are needless; for each
// state of the machines the node of the fewest tree states seen is kept to
// tell them.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_NODE_STORE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_NODE_STORE_H

#include <cstddef>
#include <string>
#include <vector>

#include "check/findings/mask_language/machine.h"

struct SearchNodes {
    std::vector<int> keys;
    std::vector<size_t> keyStart;
    std::vector<long> parents;
    std::vector<Symbol> symbols;
    std::vector<long> slots;
    // By the machines' part of their keys: the node of the fewest tree states.
    std::vector<long> fewestSlots;
    size_t fewestCount = 0;
};

// Forgets every node, keeping the room.
void ClearNodes(SearchNodes* nodes);

size_t NodeCount(const SearchNodes& nodes);

const int* KeyOf(const SearchNodes& nodes, long node);
size_t KeyLength(const SearchNodes& nodes, long node);

// Adds a node of key, reached from parent by symbol, unless one is there
// already: its number, or -1.
long AddNode(SearchNodes* nodes, const std::vector<int>& key, long parent,
             const Symbol& symbol);

// true when a node is there whose key begins as key does for machinePart ints
// (the machines' states) and whose tree states (the rest) are among those of
// key: a node of key is needless.
bool Needless(const SearchNodes& nodes, const std::vector<int>& key, size_t machinePart);

// Keeps node as the one of the fewest tree states for its machines' states
// when it has no more than the one kept so far.
void NoteTreeStates(SearchNodes* nodes, long node, size_t machinePart);

// The name that leads from the first node to node at.
std::string Witness(const SearchNodes& nodes, long at);

#endif
