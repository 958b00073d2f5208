// The test programs' records write every text as the hex of its bytes, so
// that Shift_JIS and any other bytes reach the tests unchanged through JSON.
#ifndef PONDEL_TESTS_TOOLS_JSON_HEX_H
#define PONDEL_TESTS_TOOLS_JSON_HEX_H

#include <string>

// bytes as a JSON string of hex digits, quotes included.
inline std::string JsonHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out + "\"";
}

#endif
