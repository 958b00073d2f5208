// What the files of an explained run met, held once for the files that met
// the same: visits shared, a repeat told once, and what no file still needs
// given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/explain/mask_visits.h"

namespace {

struct Test {
    const char* section;
    const char* key;
    const char* mask;
    MaskTestResult result;
};

// The history of a file at history after a visit of tests.
int Visit(MaskVisits* visits, int history, const std::vector<Test>& tests) {
    BeginVisit(visits);
    for (const Test& test : tests) {
        AddVisitTest(visits, test.section, test.key, test.mask, test.result);
    }
    return EndVisit(visits, history);
}

std::vector<std::string> Told(const MaskVisits& visits, int history) {
    std::vector<std::string> told;
    for (int visit : VisitsOf(visits, history)) {
        for (const VisitTest& test : TestsOf(visits, visit)) {
            told.push_back(std::string(test.section) + " " + test.key + "=" + test.mask + " " +
                           std::to_string(test.result));
        }
    }
    return told;
}

const std::vector<Test> kNoneOfPattern1 = {{"Pattern1", "MaskStr1", "*.txt", kMaskDoesNotMatch},
                                           {"Pattern1", "MaskStr2", "", kMaskEnds}};
const std::vector<Test> kPattern2Takes = {{"Pattern2", "MaskStr1", "*.c", kMaskMatches}};
const std::vector<Test> kPattern2Passes = {{"Pattern2", "MaskStr1", "*.c", kMaskDoesNotMatch},
                                           {"Pattern2", "MaskStr2", "", kMaskEnds}};

TEST(MaskVisitsTest, FilesThatMetTheSameMasksShareTheirStory) {
    MaskVisits visits;
    int a = Visit(&visits, kNoVisits, kNoneOfPattern1);
    int b = Visit(&visits, kNoVisits, kNoneOfPattern1);
    EXPECT_EQ(a, b);
    // Pattern1 tried again on b (SingleProc 0) repeats its visit: told once.
    b = Visit(&visits, b, kNoneOfPattern1);
    a = Visit(&visits, a, kPattern2Takes);
    b = Visit(&visits, b, kPattern2Passes);
    EXPECT_EQ(VisitsOf(visits, a)[0], VisitsOf(visits, b)[0]);
    EXPECT_EQ((std::vector<std::string>{"Pattern1 MaskStr1=*.txt 1", "Pattern1 MaskStr2= -1",
                                        "Pattern2 MaskStr1=*.c 0"}),
              Told(visits, a));
    EXPECT_EQ((std::vector<std::string>{"Pattern1 MaskStr1=*.txt 1", "Pattern1 MaskStr2= -1",
                                        "Pattern2 MaskStr1=*.c 1", "Pattern2 MaskStr2= -1"}),
              Told(visits, b));
    // A visit between two others that repeats an earlier one is told again.
    a = Visit(&visits, a, kNoneOfPattern1);
    EXPECT_EQ(3u, VisitsOf(visits, a).size());
}

TEST(MaskVisitsTest, WhatNoFileStillNeedsIsGivenBack) {
    MaskVisits visits;
    int waiting = Visit(&visits, kNoVisits, kNoneOfPattern1);
    for (int file = 0; file < 1000; ++file) {
        const std::string mask = "*.e" + std::to_string(file);
        int history = Visit(&visits, kNoVisits, kNoneOfPattern1);
        history = Visit(&visits, history, {{"Pattern2", "MaskStr1", mask.c_str(), kMaskMatches}});
        ReleaseHistory(&visits, history);
    }
    // The file still waiting holds its visit; what the others held is reused.
    EXPECT_LE(visits.visits.size(), 2u);
    EXPECT_LE(visits.nodes.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"Pattern1 MaskStr1=*.txt 1", "Pattern1 MaskStr2= -1"}),
              Told(visits, waiting));
}

}  // namespace
