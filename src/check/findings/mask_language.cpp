// The search behind mask_language.h. A machine's state is the index in the
// mask (with its final dot) times two, plus one while the second byte of a
// double-byte character of the mask is awaited; -1 is the state of no match.
// A search node is the state of every machine and of the name written so far
// (in its body, right after its final separator, or ended); it is visited
// once. The bytes tried are those of the masks (letters in both cases), the
// dot, both separators, one lead byte and one byte that no mask names: any
// other byte acts as one of these on every machine. Where the code page is
// UTF-8 a mask's '?' takes a whole character, so the name is written a
// character at a time: the masks' own multi-byte characters, one that no mask
// names and a byte that begins no character stand for all the others.
#include "check/findings/mask_language.h"

#include <map>
#include <set>

#include "platform/platform.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"
#include "text/utf8_character.h"

namespace {

const int kNoMatch = -1;
const size_t kMostNodes = 200000;

std::string Dotted(const std::string& mask) {
    return !mask.empty() && mask.back() == '.' ? mask : mask + '.';
}

// The state after the machine of dotted takes byte b, as MatchMask walks.
int StepByte(const std::string& dotted, int state, unsigned char b) {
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
        if (IsLeadByte(c)) {
            return c == b && at + 1 < dotted.size() ? (static_cast<int>(at) << 1) | 1 : kNoMatch;
        }
        if (c == '*') {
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

// The state after the machine takes the symbol: a byte, or a whole multi-byte
// character of a UTF-8 code page, which a star takes (it holds no dot), a '?'
// takes whole, and the same character of the mask matches.
int Step(const std::string& dotted, int state, const std::string& symbol) {
    if (symbol.size() == 1) {
        return StepByte(dotted, state, static_cast<unsigned char>(symbol[0]));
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
    return dotted.compare(at, symbol.size(), symbol) == 0
               ? static_cast<int>(at + symbol.size()) << 1
               : kNoMatch;
}

bool Accepts(const std::string& dotted, int state) {
    return state != kNoMatch && (state & 1) == 0 &&
           static_cast<size_t>(state >> 1) == dotted.size();
}

enum NamePart {
    kInBody = 0,         // no separator yet
    kAfterSeparator = 1, // the name's final separator: only its dot may follow
    kEnded = 2,          // the dot after the final separator: nothing follows
};

std::vector<unsigned char> ByteAlphabet(const std::vector<std::string>& dotted) {
    std::set<unsigned char> bytes = {'.', '\\', '/'};
    std::set<unsigned char> folded;
    for (const std::string& mask : dotted) {
        for (unsigned char c : mask) {
            bytes.insert(c);
            folded.insert(AsciiLower(c));
            if (c >= 'a' && c <= 'z') {
                bytes.insert(static_cast<unsigned char>(c - 'a' + 'A'));
            } else {
                bytes.insert(AsciiLower(c));
            }
        }
    }
    for (unsigned char c : {'#', '%', '&', '+', '-', '_', '~', '0', '1', '2', '3', '4'}) {
        if (folded.count(c) == 0) {
            bytes.insert(c);
            break;
        }
    }
    for (int c = 0x80; c <= 0xFF; ++c) {
        if (IsLeadByte(static_cast<unsigned char>(c))) {
            bytes.insert(static_cast<unsigned char>(c));
            break;
        }
    }
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The symbols a name is written in: bytes, or, where the code page is UTF-8,
// ASCII bytes, whole characters and a byte that begins none.
std::vector<std::string> Alphabet(const std::vector<std::string>& dotted) {
    std::vector<std::string> symbols;
    for (unsigned char b : ByteAlphabet(dotted)) {
        if (!CodePageIsUtf8() || b < 0x80) {
            symbols.push_back(std::string(1, static_cast<char>(b)));
        }
    }
    if (!CodePageIsUtf8()) {
        return symbols;
    }
    std::set<std::string> characters;
    for (const std::string& mask : dotted) {
        for (size_t i = 0; i < mask.size();) {
            size_t length = Utf8CharacterLength(mask.c_str(), i);
            if (length > 1) {
                characters.insert(mask.substr(i, length));
            }
            i += length;
        }
    }
    for (const char* other : {"\xC3\xA9", "\xC3\x9F", "\xE4\xB8\xAD"}) {
        if (characters.count(other) == 0) {
            characters.insert(other);
            break;
        }
    }
    symbols.insert(symbols.end(), characters.begin(), characters.end());
    symbols.push_back("\xFF");
    return symbols;
}

// A node's key: the machines' states, then the name's part, then 1 inside a
// double-byte character of the name, then 1 when its last byte is a dot.
struct Node {
    std::vector<int> key;
    long parent;
    std::string symbol;
};

std::string Witness(const std::vector<Node>& nodes, long at) {
    std::string name;
    for (; nodes[static_cast<size_t>(at)].parent >= 0; at = nodes[static_cast<size_t>(at)].parent) {
        name.insert(0, nodes[static_cast<size_t>(at)].symbol);
    }
    return name;
}

}  // namespace

Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness) {
    std::vector<std::string> dotted;
    for (const std::string& mask : earlier) {
        dotted.push_back(Dotted(mask));
    }
    for (const std::string& mask : masks) {
        dotted.push_back(Dotted(mask));
    }
    const size_t machines = dotted.size();
    const size_t first = earlier.size();  // the first machine of masks
    const std::vector<std::string> alphabet = Alphabet(dotted);

    std::vector<Node> nodes;
    std::map<std::vector<int>, long> seen;
    Node start{std::vector<int>(machines + 3, 0), -1, ""};
    start.key[machines] = kInBody;
    nodes.push_back(start);
    seen[start.key] = 0;
    for (size_t next = 0; next < nodes.size(); ++next) {
        if (nodes.size() > kMostNodes) {
            return kCoverageUndecided;
        }
        const std::vector<int> key = nodes[next].key;
        int part = key[machines];
        int insideCharacter = key[machines + 1];
        for (const std::string& symbol : alphabet) {
            const unsigned char b = static_cast<unsigned char>(symbol[0]);
            const bool oneByte = symbol.size() == 1;
            std::vector<int> to(machines + 3);
            if (part == kEnded || (part == kAfterSeparator && b != '.')) {
                continue;
            }
            to[machines] = part == kAfterSeparator ? kEnded : kInBody;
            to[machines + 1] = 0;
            to[machines + 2] = oneByte && b == '.';
            if (part == kInBody && !insideCharacter && oneByte) {
                if (IsLeadByte(b)) {
                    to[machines + 1] = 1;
                } else if (IsWindowsSeparator(b)) {
                    to[machines] = kAfterSeparator;
                }
            }
            int anyMask = 0;
            for (size_t m = 0; m < machines; ++m) {
                to[m] = Step(dotted[m], key[m], symbol);
                anyMask = anyMask || (m >= first && to[m] != kNoMatch);
            }
            if (!anyMask || seen.count(to) > 0) {
                continue;
            }
            nodes.push_back({to, static_cast<long>(next), symbol});
            seen[to] = static_cast<long>(nodes.size() - 1);
            // The name may end at any dot: in its body, or right after its final
            // separator.
            if (!oneByte || b != '.') {
                continue;
            }
            int maskTakes = 0;
            int earlierTakes = 0;
            for (size_t m = 0; m < machines; ++m) {
                int accepts = Accepts(dotted[m], to[m]);
                (m >= first ? maskTakes : earlierTakes) |= accepts;
            }
            if (maskTakes && !earlierTakes) {
                *witness = Witness(nodes, static_cast<long>(nodes.size() - 1));
                return kNotCovered;
            }
        }
    }
    return kCovered;
}

bool MaskCanMatch(const std::string& mask, std::string* witness) {
    return MasksCovered({}, {mask}, witness) == 0;
}

std::string DeadMaskReason(const std::string& mask) {
    const std::string dotted = Dotted(mask);
    for (size_t i = 0; i < dotted.size(); i += CharacterLength(dotted.c_str(), i)) {
        if (dotted[i] == '*') {
            size_t after = i;
            while (dotted[after] == '*') {
                ++after;
            }
            char c = dotted[after];
            if (c != '.' && c != '?') {
                size_t length = CharacterLength(dotted.c_str(), after);
                return "a '*' stops at the next dot of the name, so the '" +
                       dotted.substr(after, length) + "' after it never matches";
            }
            i = after - 1;
        } else if (IsWindowsSeparator(static_cast<unsigned char>(dotted[i])) &&
                   dotted.find_first_not_of('*', i + 1) != dotted.size() - 1) {
            return "a mask meets the last part of a path only, which holds no '" +
                   std::string(1, dotted[i]) + "' but at its end";
        }
    }
    return "no name can match it";
}
