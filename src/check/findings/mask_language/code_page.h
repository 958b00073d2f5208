// Sets of bytes, and what the code page tells of bytes: whether a mask's '?'
// takes a whole character, and which bytes lead a double-byte character.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_CODE_PAGE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_CODE_PAGE_H

#include <cstdint>

// A set of bytes.
struct ByteSet {
    uint64_t words[4] = {0, 0, 0, 0};

    void Set(unsigned char b) { words[b >> 6] |= uint64_t{1} << (b & 63); }
    void Reset(unsigned char b) { words[b >> 6] &= ~(uint64_t{1} << (b & 63)); }
    bool Has(unsigned char b) const { return (words[b >> 6] >> (b & 63)) & 1; }
};

ByteSet Union(const ByteSet& a, const ByteSet& b);

// Calls visit with each byte of a that is not in b, in order, until it
// returns false.
template <typename Visit>
void EachByteNotIn(const ByteSet& a, const ByteSet& b, Visit visit) {
    for (int w = 0; w < 4; ++w) {
        for (uint64_t bits = a.words[w] & ~b.words[w]; bits != 0; bits &= bits - 1) {
            if (!visit(static_cast<unsigned char>(w * 64 + __builtin_ctzll(bits)))) {
                return;
            }
        }
    }
}

// What the code page tells of bytes, asked of the system once for many
// questions.
struct CodePage {
    bool utf8;      // a mask's '?' takes a whole character
    ByteSet leads;  // the lead bytes of double-byte characters
};

CodePage AskCodePage();

#endif
