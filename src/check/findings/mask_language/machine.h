// A mask read as a machine, a second reading of MatchMask (match_mask.h): it
// takes the tested name a symbol at a time, as MatchMask walks it. A star
// stays while it takes bytes and moves on at a dot; a double-byte character of
// the mask waits for its second byte. Names and masks are compared as if they
// ended with a dot, so the machine runs on the mask with its final dot
// (Dotted).
//
// A state is the index in the dotted mask times two, plus one while the
// second byte of a double-byte character of the mask is awaited; kNoMatch is
// the state of no match.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_MACHINE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_MACHINE_H

#include <cstddef>
#include <string>

#include "check/findings/mask_language/code_page.h"

const int kNoMatch = -1;

// mask with the dot it is compared with at its end.
std::string Dotted(const std::string& mask);

// The state after the machine of dotted takes byte b, as MatchMask walks.
int StepByte(const CodePage& codePage, const std::string& dotted, int state, unsigned char b);

// A symbol of a name: a byte, or a whole multi-byte character of a UTF-8
// code page.
struct Symbol {
    char bytes[4] = {0, 0, 0, 0};
    size_t length = 0;

    Symbol() = default;
    explicit Symbol(unsigned char b) : length(1) { bytes[0] = static_cast<char>(b); }
    Symbol(const char* text, size_t size);
    size_t size() const { return length; }
    const char* data() const { return bytes; }
    unsigned char First() const { return static_cast<unsigned char>(bytes[0]); }
};

bool operator==(const Symbol& a, const Symbol& b);
bool operator<(const Symbol& a, const Symbol& b);

bool IsDot(const Symbol& symbol);

// The state after the machine takes the symbol: a byte, or a whole multi-byte
// character of a UTF-8 code page, which a star takes (it holds no dot), a '?'
// takes whole, and the same character of the mask matches.
int Step(const CodePage& codePage, const std::string& dotted, int state, const Symbol& symbol);

// true when the machine of dotted in state has matched the name it took.
bool Accepts(const std::string& dotted, int state);

#endif
