// The node store: keys in one vector, an open-addressed table of their hashes.
#include "check/findings/mask_language/node_store.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stores search nodes, numbered in the order they are added, each with its key, its parent and the
// symbol that led to it. Keys lie end to end in one vector, with their borders in keyStart.
// AddNode finds duplicates through a table of whole keys; Needless and NoteTreeStates share a
// second table that looks only at the first machinePart ints. ClearNodes sets up both tables,
// whose sizes must stay powers of two, and Witness follows the parents back to spell a name.
size_t KeyHash(const int* key, size_t length) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<uint32_t>(key[i])) * 1099511628211ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace

void ClearNodes(SearchNodes* nodes) {
    nodes->keys.clear();
    // The leading 0 lets key n always run from keyStart[n] to keyStart[n + 1], the first key
    // included.
    nodes->keyStart.assign(1, 0);
    nodes->parents.clear();
    nodes->symbols.clear();
    nodes->slots.assign(64, -1);
    nodes->fewestSlots.assign(64, -1);
    nodes->fewestCount = 0;
}

size_t NodeCount(const SearchNodes& nodes) { return nodes.parents.size(); }

// The pointer goes into the shared vector, so adding a node may invalidate it.
const int* KeyOf(const SearchNodes& nodes, long node) {
    return nodes.keys.data() + nodes.keyStart[static_cast<size_t>(node)];
}

size_t KeyLength(const SearchNodes& nodes, long node) {
    const size_t n = static_cast<size_t>(node);
    return nodes.keyStart[n + 1] - nodes.keyStart[n];
}

namespace {

void Slot(SearchNodes* nodes, long node) {
    const size_t mask = nodes->slots.size() - 1;
    size_t at = KeyHash(KeyOf(*nodes, node), KeyLength(*nodes, node)) & mask;
    // Ends because the table is kept at most half full, so a free slot always turns up.
    while (nodes->slots[at] >= 0) {
        at = (at + 1) & mask;
    }
    nodes->slots[at] = node;
}

// The slot of the node kept for the machines' states of key (its first
// machinePart ints), or the free slot where one would go.
size_t FewestSlot(const SearchNodes& nodes, const int* key, size_t machinePart) {
    const size_t mask = nodes.fewestSlots.size() - 1;
    size_t at = KeyHash(key, machinePart) & mask;
    for (; nodes.fewestSlots[at] >= 0; at = (at + 1) & mask) {
        const int* other = KeyOf(nodes, nodes.fewestSlots[at]);
        if (std::equal(key, key + machinePart, other)) {
            break;
        }
    }
    return at;
}

}  // namespace

bool Needless(const SearchNodes& nodes, const std::vector<int>& key, size_t machinePart) {
    const long kept = nodes.fewestSlots[FewestSlot(nodes, key.data(), machinePart)];
    if (kept < 0) {
        return false;
    }
    const int* states = KeyOf(nodes, kept) + machinePart;
    const int* statesEnd = KeyOf(nodes, kept) + KeyLength(nodes, kept);
    // True when the kept node's remaining ints all occur in key too: with {3} kept, {3, 7} and {3}
    // are needless but {7} is not. Both ranges must be sorted for this.
    return std::includes(key.begin() + static_cast<long>(machinePart), key.end(), states,
                         statesEnd);
}

void NoteTreeStates(SearchNodes* nodes, long node, size_t machinePart) {
    const int* key = KeyOf(*nodes, node);
    // A reference into fewestSlots, which must not be used once the table is reassigned below.
    long& slot = nodes->fewestSlots[FewestSlot(*nodes, key, machinePart)];
    if (slot >= 0) {
        // Of as many, the later one: states that a name's first symbols pass
        // through give way to those that stay.
        if (KeyLength(*nodes, node) <= KeyLength(*nodes, slot)) {
            slot = node;
        }
        return;
    }
    slot = node;
    if (++nodes->fewestCount * 2 > nodes->fewestSlots.size()) {
        // The held nodes are copied out first because a larger table changes their places. Their
        // machine parts all differ, so each one finds a free slot again.
        std::vector<long> kept;
        for (long held : nodes->fewestSlots) {
            if (held >= 0) {
                kept.push_back(held);
            }
        }
        nodes->fewestSlots.assign(nodes->fewestSlots.size() * 2, -1);
        for (long held : kept) {
            nodes->fewestSlots[FewestSlot(*nodes, KeyOf(*nodes, held), machinePart)] = held;
        }
    }
}

long AddNode(SearchNodes* nodes, const std::vector<int>& key, long parent,
             const Symbol& symbol) {
    const size_t mask = nodes->slots.size() - 1;
    for (size_t at = KeyHash(key.data(), key.size()) & mask; nodes->slots[at] >= 0;
         at = (at + 1) & mask) {
        const long other = nodes->slots[at];
        if (KeyLength(*nodes, other) == key.size() &&
            std::equal(key.begin(), key.end(), KeyOf(*nodes, other))) {
            // A key already stored leaves the store unchanged, with its first parent and symbol.
            return -1;
        }
    }
    const long node = static_cast<long>(NodeCount(*nodes));
    nodes->keys.insert(nodes->keys.end(), key.begin(), key.end());
    nodes->keyStart.push_back(nodes->keys.size());
    nodes->parents.push_back(parent);
    nodes->symbols.push_back(symbol);
    // The 33rd node makes 66 > 64, so the table grows to 128 and every node is slotted anew, the
    // new one among them.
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
    // Stops at the node with a negative parent, whose symbol is not part of the name. The walk
    // meets the last symbol first, hence the insertion at the front.
    for (size_t n = static_cast<size_t>(at); nodes.parents[n] >= 0;
         n = static_cast<size_t>(nodes.parents[n])) {
        name.insert(0, nodes.symbols[n].data(), nodes.symbols[n].size());
    }
    return name;
}
