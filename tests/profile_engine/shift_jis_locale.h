// Runs a test in the Shift_JIS locale, where the lead-byte test knows the
// double-byte characters of code page 932, and goes back to "C" after it.
#ifndef PONDEL_TESTS_PROFILE_ENGINE_SHIFT_JIS_LOCALE_H
#define PONDEL_TESTS_PROFILE_ENGINE_SHIFT_JIS_LOCALE_H

#include <gtest/gtest.h>

#include <clocale>

class ShiftJisLocale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, "ja_JP.SJIS"))
            << "the ja_JP.SJIS locale is missing: scripts/setup.sh generates it";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

#endif
