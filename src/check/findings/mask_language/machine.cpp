// The mask machine, step by step as MatchMask compares.
#include "check/findings/mask_language/machine.h"

#include <algorithm>
#include <cstring>

#include "text/ascii.h"

// Runs a dotted mask over a name, one symbol per call. Step passes single bytes to StepByte and
// handles whole characters itself; each returned state is fed into the next call, and Accepts
// judges the last one. kNoMatch is final, since no symbol leads out of it. An empty mask becomes
// ".", and "a" and "a." share one machine.
std::string Dotted(const std::string& mask) {
    return !mask.empty() && mask.back() == '.' ? mask : mask + '.';
}

int StepByte(const CodePage& codePage, const std::string& dotted, int state, unsigned char b) {
    if (state == kNoMatch) {
        return kNoMatch;
    }
    size_t at = static_cast<size_t>(state) >> 1;
    if (state & 1) {
        return static_cast<unsigned char>(dotted[at + 1]) == b ? static_cast<int>(at + 2) << 1
                                                                : kNoMatch;
    }
    for (;;) {
        if (at >= dotted.size()) {
            return kNoMatch;
        }
        unsigned char c = static_cast<unsigned char>(dotted[at]);
        if (codePage.leads.Has(c)) {
            // The check of at + 1 ensures that an odd state always has a second byte to read.
            return c == b && at + 1 < dotted.size() ? (static_cast<int>(at) << 1) | 1 : kNoMatch;
        }
        if (c == '*') {
            // For "*.txt." in state 0 a dot passes the star and is compared again at index 1,
            // which gives state 4. Several stars in a row are passed the same way.
            if (b == '.') {
                ++at;
                continue;
            }
            return static_cast<int>(at) << 1;
        }
        if (c == '?' || AsciiLower(c) == AsciiLower(b)) {
            return static_cast<int>(at + 1) << 1;
        }
        return kNoMatch;
    }
}

Symbol::Symbol(const char* text, size_t size) : length(size) { std::memcpy(bytes, text, size); }

bool operator==(const Symbol& a, const Symbol& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length) == 0;
}

bool operator<(const Symbol& a, const Symbol& b) {
    return std::lexicographical_compare(a.bytes, a.bytes + a.length, b.bytes, b.bytes + b.length);
}

bool IsDot(const Symbol& symbol) { return symbol.size() == 1 && symbol.First() == '.'; }

int Step(const CodePage& codePage, const std::string& dotted, int state, const Symbol& symbol) {
    if (symbol.size() == 1) {
        return StepByte(codePage, dotted, state, symbol.First());
    }
    if (state == kNoMatch) {
        return kNoMatch;
    }
    const size_t at = static_cast<size_t>(state) >> 1;
    if (at >= dotted.size()) {
        return kNoMatch;
    }
    if (dotted[at] == '*') {
        return static_cast<int>(at) << 1;
    }
    if (dotted[at] == '?') {
        return static_cast<int>(at + 1) << 1;
    }
    // Multi-byte characters must agree byte for byte, without case folding. A mask with too few
    // bytes left compares unequal.
    return dotted.compare(at, symbol.size(), symbol.data(), symbol.size()) == 0
               ? static_cast<int>(at + symbol.size()) << 1
               : kNoMatch;
}

bool Accepts(const std::string& dotted, int state) {
    // An odd state is half way through a character, so it never accepts. For "a." only state 4
    // does.
    return state != kNoMatch && (state & 1) == 0 &&
           static_cast<size_t>(state >> 1) == dotted.size();
}
