// Fuzzes MatchMask, the wildcard matcher of the pattern sections.
//
// Input: the options byte (bit 0: lead bytes), then the name and the mask
// (an empty mask is taken as "*": a mask is never empty). Properties, each
// from the rules rather than from the matcher's walk:
//   - the result is 0 or 1;
//   - letter case: changing A-Z to a-z and back in name and mask changes
//     nothing, wherever no byte can be the second half of a character;
//   - only A-Z fold: a mask without '*' and '?' matches exactly the names
//     equal to it byte for byte after folding A-Z alone, both with their final
//     dot (so 'a' matches 'A', but 0xC0 never matches 0xE0, '[' never '{');
//   - a mask of k stars joined by dots ("*", "*.*", "*.*.*") matches exactly
//     the names with k dots once their final dot is added: a star never runs
//     past a dot;
//   - a mask of k question marks matches exactly the names of k bytes (k + 1
//     with their final dot): '?' takes any byte;
//   - a name without '*' and '?' matches itself as a mask.
#include <string>

#include "dispatch/match_mask.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "platform/platform.h"

namespace {

int Match(const std::string& name, const std::string& mask) {
    HeapText n(name);
    HeapText m(mask);
    int result = MatchMask(n.get(), m.get());
    FUZZ_CHECK(result == 0 || result == 1);
    return result;
}

std::string Dotted(const std::string& text) {
    return !text.empty() && text.back() == '.' ? text : text + '.';
}

char FoldAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

int HasLeadByte(const std::string& text) {
    for (unsigned char c : text) {
        if (IsLeadByte(c)) {
            return 1;
        }
    }
    return 0;
}

// The literal mask's rule, written from its description.
int LiteralMatch(const std::string& name, const std::string& mask) {
    std::string n = Dotted(name);
    std::string m = Dotted(mask);
    if (n.size() != m.size()) {
        return 1;
    }
    for (size_t i = 0; i < n.size(); ++i) {
        if (FoldAZ(n[i]) != FoldAZ(m[i])) {
            return 1;
        }
    }
    return 0;
}

size_t Dots(const std::string& text) {
    size_t dots = 0;
    for (char c : text) {
        dots += c == '.';
    }
    return dots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string name = input.texts[0];
    const std::string mask =
        input.texts.size() > 1 && !input.texts[1].empty() ? input.texts[1] : "*";

    int result = Match(name, mask);
    if ((!HasLeadByte(name) && !HasLeadByte(mask)) || (input.options & 1) == 0) {
        FUZZ_CHECK(Match(SwapAsciiCase(name), mask) == result);
        FUZZ_CHECK(Match(name, SwapAsciiCase(mask)) == result);
    }
    if (!HasWildcard(mask) && !HasLeadByte(mask)) {
        FUZZ_CHECK(result == LiteralMatch(name, mask));
    }

    const size_t dots = Dots(Dotted(name));
    std::string stars = "*";
    for (size_t k = 1; k <= 3; ++k, stars += ".*") {
        FUZZ_CHECK(Match(name, stars) == (dots == k ? 0 : 1));
    }

    const size_t length = Dotted(name).size() - 1;
    for (size_t k = length > 1 ? length - 1 : 1; k <= length + 1; ++k) {
        FUZZ_CHECK(Match(name, std::string(k, '?')) == (k == length ? 0 : 1));
    }

    if (!name.empty() && !HasWildcard(name)) {
        FUZZ_CHECK(Match(name, name) == 0);
    }
    return 0;
}
