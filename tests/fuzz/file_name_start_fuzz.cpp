// Fuzzes FileNameStart, where the last component of a path begins.
//
// Input: the options byte (bit 0: lead bytes), then the path. Properties:
//   - the index is within the text and is 0 or just after a '\' or '/';
//   - that separator begins a character: the second byte of a double-byte
//     character (ソ is 0x83 0x5C) is never taken for one;
//   - without lead bytes it is just after the last separator, a separator
//     that ends the text not counting (it belongs to the last component);
//   - a folder put before a non-empty path ("C:\" + path) moves the index by
//     its length: the walk of the path is the same after it;
//   - a path of ASCII alone gives the same index under both settings.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "platform/platform.h"
#include "text/file_name_start.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether a character begins at each index, walked with the lead-byte rule.
std::vector<bool> CharacterStarts(const std::string& text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (size_t i = 0; i <= text.size();) {
        starts[i] = true;
        const bool pair = i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i]));
        i += pair ? 2 : 1;
    }
    return starts;
}

size_t Start(const std::string& path) {
    HeapText text(path);
    size_t start = FileNameStart(text.get());
    FUZZ_CHECK(start <= path.size());
    FUZZ_CHECK(start == 0 || IsSeparator(path[start - 1]));
    FUZZ_CHECK(start == 0 || CharacterStarts(path)[start - 1]);
    return start;
}

bool HasLeadByte(const std::string& text) {
    for (unsigned char c : text) {
        if (IsLeadByte(c)) {
            return true;
        }
    }
    return false;
}

size_t StartWithoutLeadBytes(const std::string& path) {
    std::string walked = path;
    if (!walked.empty() && IsSeparator(walked.back())) {
        walked.pop_back();
    }
    size_t last = walked.find_last_of("\\/");
    return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string& path = input.texts[0];
    size_t start = Start(path);
    if (!HasLeadByte(path)) {
        FUZZ_CHECK(start == StartWithoutLeadBytes(path));
    }
    if (!path.empty()) {
        FUZZ_CHECK(Start("C:\\" + path) == start + 3);
    }
    if (IsAscii(path)) {
        SetShiftJisLeadBytes(!(input.options & 1));
        FUZZ_CHECK(Start(path) == start);
    }
    return 0;
}
