// Visits are found again by the hash of their bytes, history nodes by their
// parent and visit; what is given back is reused before anything grows.
#include "check/explain/mask_visits.h"

#include <algorithm>
#include <cstring>

namespace {

const uint64_t kHashStart = 1469598103934665603ull;

// Folds size bytes into hash one by one and returns the new state, so a text fed in pieces ends at
// the same value as the text fed whole; AddVisitTest relies on that. The cast keeps a byte above
// 127 from being sign-extended.
uint64_t Hashed(uint64_t hash, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    return hash;
}

// Parent takes the upper 32 bits and visit the lower: parent 2 and visit 5 give
// 0x0000000200000005, so no two pairs share a key.
uint64_t ChildKey(int parent, int visit) {
    return static_cast<uint64_t>(static_cast<uint32_t>(parent)) << 32 |
           static_cast<uint32_t>(visit);
}

// The visit of the bytes made, found or kept anew; its uses are not counted.
int VisitMade(MaskVisits* visits) {
    // Different bytes can share a hash, so a candidate counts only when its bytes are equal too.
    const auto range = visits->visitsByHash.equal_range(visits->currentHash);
    for (auto at = range.first; at != range.second; ++at) {
        if (visits->visits[static_cast<size_t>(at->second)].tests == visits->current) {
            return at->second;
        }
    }
    int visit = static_cast<int>(visits->visits.size());
    if (!visits->freeVisits.empty()) {
        visit = visits->freeVisits.back();
        visits->freeVisits.pop_back();
    } else {
        visits->visits.emplace_back();
    }
    MaskVisits::Visit& made = visits->visits[static_cast<size_t>(visit)];
    made.tests = visits->current;
    made.hash = visits->currentHash;
    // No node holds a visit made anew, so EndVisit finds neither a repeat nor a known child for it
    // and goes on to make the node that counts it.
    made.uses = 0;
    made.rendered.clear();
    visits->visitsByHash.emplace(made.hash, visit);
    return visit;
}

void ReleaseVisit(MaskVisits* visits, int visit) {
    MaskVisits::Visit& held = visits->visits[static_cast<size_t>(visit)];
    if (--held.uses > 0) {
        return;
    }
    // Other visits may sit under the same hash, so the entry is picked by its index. It must go
    // before the index is free for reuse, or a lookup could reach the slot through the old hash.
    const auto range = visits->visitsByHash.equal_range(held.hash);
    for (auto at = range.first; at != range.second; ++at) {
        if (at->second == visit) {
            visits->visitsByHash.erase(at);
            break;
        }
    }
    // Swapping with an empty string lets the buffer go, where clear() may keep it.
    std::string().swap(held.tests);
    std::string().swap(held.rendered);
    visits->freeVisits.push_back(visit);
}

}  // namespace

void BeginVisit(MaskVisits* visits) {
    visits->current.clear();
    visits->currentHash = kHashStart;
}

void AddVisitTest(MaskVisits* visits, const char* section, const char* key, const char* mask,
                  MaskTestResult result) {
    const size_t start = visits->current.size();
    // The + 1 takes the NUL along, by which TestsOf finds the end of each text. It also keeps
    // "ab", "c" apart from "a", "bc".
    for (const char* text : {section, key, mask}) {
        visits->current.append(text, std::strlen(text) + 1);
    }
    visits->current += static_cast<char>(result);
    // Only the bytes from start on are hashed; currentHash already covers the tests before them.
    visits->currentHash = Hashed(visits->currentHash, visits->current.data() + start,
                                 visits->current.size() - start);
}

int EndVisit(MaskVisits* visits, int history) {
    const int visit = VisitMade(visits);
    // The file stays at its node and no count changes. The root's visit is -1, so a first visit
    // never counts as a repeat.
    if (visits->nodes[static_cast<size_t>(history)].visit == visit) {
        return history;
    }
    const uint64_t key = ChildKey(history, visit);
    auto known = visits->children.find(key);
    int child;
    if (known != visits->children.end()) {
        child = known->second;
    } else {
        child = static_cast<int>(visits->nodes.size());
        if (!visits->freeNodes.empty()) {
            child = visits->freeNodes.back();
            visits->freeNodes.pop_back();
        } else {
            visits->nodes.emplace_back();
        }
        visits->nodes[static_cast<size_t>(child)] = MaskVisits::Node{history, visit, 0};
        visits->children.emplace(key, child);
        ++visits->visits[static_cast<size_t>(visit)].uses;
        ++visits->nodes[static_cast<size_t>(history)].uses;
    }
    // The child is counted before the old history is let go. The child also holds its parent, so
    // the release stops there: a parent held by one file goes from 1 to 2 with a new child, then
    // back to 1.
    ++visits->nodes[static_cast<size_t>(child)].uses;
    ReleaseHistory(visits, history);
    return child;
}

// Each node freed gives up its hold on its parent, so the loop climbs until a node is still used
// or the root is reached, which is never freed.
void ReleaseHistory(MaskVisits* visits, int history) {
    while (history != kNoVisits) {
        MaskVisits::Node& node = visits->nodes[static_cast<size_t>(history)];
        if (--node.uses > 0) {
            return;
        }
        const int parent = node.parent;
        // The key must go before the index is reused, or EndVisit could find an unrelated node
        // under it.
        visits->children.erase(ChildKey(parent, node.visit));
        ReleaseVisit(visits, node.visit);
        visits->freeNodes.push_back(history);
        history = parent;
    }
}

std::vector<int> VisitsOf(const MaskVisits& visits, int history) {
    std::vector<int> list;
    for (int node = history; node != kNoVisits;
         node = visits.nodes[static_cast<size_t>(node)].parent) {
        list.push_back(visits.nodes[static_cast<size_t>(node)].visit);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

std::vector<VisitTest> TestsOf(const MaskVisits& visits, int visit) {
    std::vector<VisitTest> tests;
    // The texts handed out point into these bytes and are not copies.
    const std::string& bytes = visits.visits[static_cast<size_t>(visit)].tests;
    for (size_t at = 0; at < bytes.size();) {
        VisitTest test;
        test.section = bytes.c_str() + at;
        at += std::strlen(test.section) + 1;
        test.key = bytes.c_str() + at;
        at += std::strlen(test.key) + 1;
        test.mask = bytes.c_str() + at;
        at += std::strlen(test.mask) + 1;
        // The signed cast brings a negative result back as negative even where plain char is
        // unsigned; VisitText tests for it.
        test.result = static_cast<MaskTestResult>(static_cast<signed char>(bytes[at++]));
        tests.push_back(test);
    }
    return tests;
}
