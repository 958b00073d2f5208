// The masks each file of an explained run met, held once for all files. A
// visit is what one file met when a pattern's section was tried on it: the
// section's masks up to the first that takes it or the end of its masks.
// Within one pass of a section over the arguments every file that no mask
// takes meets the same masks with the same results, so a visit is kept once,
// however many files make it. A file's story is the list of its visits, a
// visit that repeats the one before it told once; the lists are kept as the
// paths of one tree (a file's history is its node), so that files with the
// same story so far share it. A history that no file still to be written
// needs is given back, with the visits only it held.
#ifndef PONDEL_CHECK_EXPLAIN_MASK_VISITS_H
#define PONDEL_CHECK_EXPLAIN_MASK_VISITS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

// One mask test of a visit, its texts valid while the visit is kept.
struct VisitTest {
    const char* section;
    const char* key;
    const char* mask;
    MaskTestResult result;
};

struct MaskVisits {
    struct Visit {
        std::string tests;  // each test: section, key and mask, each ended by NUL, then the result
        uint64_t hash;
        size_t uses;           // the history nodes that hold it
        std::string rendered;  // the tests as the output writes them, once written
    };
    struct Node {
        int parent;
        int visit;
        size_t uses;  // the files at it and the nodes below it
    };
    std::vector<Visit> visits;
    std::unordered_multimap<uint64_t, int> visitsByHash;
    std::vector<int> freeVisits;
    std::vector<Node> nodes = std::vector<Node>(1, Node{-1, -1, 1});  // [0]: no visit yet
    std::unordered_map<uint64_t, int> children;  // by parent and visit
    std::vector<int> freeNodes;
    std::string current;  // the visit being made
    uint64_t currentHash = 0;
};

// The history of a file before its first visit.
const int kNoVisits = 0;

// Begins a visit.
void BeginVisit(MaskVisits* visits);

// Adds a test to the visit begun.
void AddVisitTest(MaskVisits* visits, const char* section, const char* key, const char* mask,
                  MaskTestResult result);

// Ends the visit begun, made by the file whose history is history: the
// file's history after it (the same history when the visit repeats the last
// one told). The file's hold moves to the history returned.
int EndVisit(MaskVisits* visits, int history);

// A file at history is written: its hold on the history ends.
void ReleaseHistory(MaskVisits* visits, int history);

// The visits of history, first to last.
std::vector<int> VisitsOf(const MaskVisits& visits, int history);

// The tests of a visit, in order.
std::vector<VisitTest> TestsOf(const MaskVisits& visits, int visit);

#endif
