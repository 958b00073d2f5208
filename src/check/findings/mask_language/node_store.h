// The nodes of one search, each visited once: a node's key is the state of
// every machine of the masks asked about, then the name's part, then 1 inside
// a double-byte character of the name, then 1 when its last byte is a dot,
// then the tree states in order. The keys are held one after another, found
// again by their hash; each node keeps its parent and the symbol that led to
// it, so that the name that reaches a node can be written out.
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

// The name that leads from the first node to node at.
std::string Witness(const SearchNodes& nodes, long at);

#endif
