// Fuzzes pondel-check's mask language (check/findings/mask_language/questions.h), the
// search that tells whether a mask can match any name, or whether masks are
// covered by earlier ones, against MatchMask itself.
//
// Input: the options byte (bit 0: lead bytes; bits 1-2: the number of
// earlier masks, 0 to 3; bits 3-4: the number of masks, 1 to 4), then the
// earlier masks, the masks (each cut to 32 bytes, which keeps a search
// short; an empty one is taken as "*", as a mask is never empty) and names.
// The names tried are those texts and names made from the masks (each '*'
// taken as nothing and as "zz", each '?' as 'q' and as '.', in both letter
// cases, with and without a folder's final separator); only those that can
// be a path's last component count (no separator but a final one, outside
// double-byte characters). Properties:
//   - MaskCanMatch's witness is such a name, and the mask matches it;
//   - a mask judged dead matches none of the names tried;
//   - MasksCovered's witness (when not covered) is such a name, matched by
//     one of the masks and by none of the earlier ones;
//   - when covered, every name tried that one of the masks matches, one of
//     the earlier masks matches too.
#include <algorithm>
#include <string>
#include <vector>

#include "check/findings/mask_language/questions.h"
#include "dispatch/match_mask.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "text/lead_byte_walk.h"

namespace {

const size_t kLongestMask = 32;

bool Matches(const std::string& name, const std::string& mask) {
    HeapText n(name);
    HeapText m(mask);
    return MatchMask(n.get(), m.get()) == 0;
}

bool AnyMatches(const std::string& name, const std::vector<std::string>& masks) {
    for (const std::string& mask : masks) {
        if (Matches(name, mask)) {
            return true;
        }
    }
    return false;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path's last component: no separator but one at its end (a folder), which
// may be followed by the dot every name is compared with.
bool CanBeLastComponent(const std::string& name) {
    for (size_t i = 0; i < name.size(); i += CharacterLength(name.c_str(), i)) {
        if (CharacterLength(name.c_str(), i) == 1 && IsSeparator(name[i]) &&
            !(i + 1 == name.size() || (i + 2 == name.size() && name[i + 1] == '.'))) {
            return false;
        }
    }
    return true;
}

// mask with each wildcard written as a name would hold it.
std::string Filled(const std::string& mask, const char* star, char question) {
    std::string name;
    for (size_t i = 0; i < mask.size(); i += CharacterLength(mask.c_str(), i)) {
        size_t length = CharacterLength(mask.c_str(), i);
        if (length == 1 && mask[i] == '*') {
            name += star;
        } else if (length == 1 && mask[i] == '?') {
            name += question;
        } else {
            name.append(mask, i, length);
        }
    }
    return name;
}

std::vector<std::string> NamesToTry(const std::vector<std::string>& texts,
                                    const std::vector<std::string>& masks) {
    std::vector<std::string> names = texts;
    for (const std::string& mask : masks) {
        for (const char* star : {"", "zz"}) {
            for (char question : {'q', '.'}) {
                const std::string name = Filled(mask, star, question);
                for (const std::string& cased : {name, SwapAsciiCase(name)}) {
                    names.push_back(cased);
                    names.push_back(cased + "\\");
                }
            }
        }
    }
    std::vector<std::string> usable;
    for (const std::string& name : names) {
        if (CanBeLastComponent(name)) {
            usable.push_back(name);
        }
    }
    return usable;
}

std::string MaskOf(const std::string& text) {
    std::string mask = text.substr(0, kLongestMask);
    return mask.empty() ? "*" : mask;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const size_t earlierCount = (input.options >> 1) & 3;
    const size_t maskCount = ((input.options >> 3) & 3) + 1;
    input.texts.resize(std::max(input.texts.size(), earlierCount + maskCount));
    std::vector<std::string> earlier;
    std::vector<std::string> masks;
    for (size_t i = 0; i < earlierCount + maskCount; ++i) {
        (i < earlierCount ? earlier : masks).push_back(MaskOf(input.texts[i]));
    }
    std::vector<std::string> all = earlier;
    all.insert(all.end(), masks.begin(), masks.end());
    const std::vector<std::string> names = NamesToTry(
        std::vector<std::string>(input.texts.begin() + static_cast<long>(earlierCount + maskCount),
                                 input.texts.end()),
        all);

    for (const std::string& mask : all) {
        std::string witness;
        if (MaskCanMatch(mask, &witness)) {
            FUZZ_CHECK(CanBeLastComponent(witness));
            FUZZ_CHECK(Matches(witness, mask));
        } else {
            for (const std::string& name : names) {
                FUZZ_CHECK(!Matches(name, mask));
            }
        }
    }

    std::string witness;
    const Coverage coverage = MasksCovered(earlier, masks, &witness);
    if (coverage == kNotCovered) {
        FUZZ_CHECK(CanBeLastComponent(witness));
        FUZZ_CHECK(AnyMatches(witness, masks) && !AnyMatches(witness, earlier));
    } else if (coverage == kCovered) {
        for (const std::string& name : names) {
            FUZZ_CHECK(!AnyMatches(name, masks) || AnyMatches(name, earlier));
        }
    }
    return 0;
}
