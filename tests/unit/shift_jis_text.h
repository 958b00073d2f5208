// Helpers for writing expected texts in tests: Japanese written readably in
// UTF-8 and compared as the Shift_JIS bytes the program uses.
#ifndef PONDEL_TESTS_UNIT_SHIFT_JIS_TEXT_H
#define PONDEL_TESTS_UNIT_SHIFT_JIS_TEXT_H

#include <string>

// The Shift_JIS form of a UTF-8 text.
std::string Sjis(const std::string& utf8);

#endif
