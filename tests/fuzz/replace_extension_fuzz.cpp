// Fuzzes ReplaceExtension, which turns the program's path into the stem of
// its settings file's path.
//
// Input: the options byte (bit 0: lead bytes; bits 1-2: 0 to 3 bytes of room
// after the name's NUL), then the name. Properties:
//   - on success the name ends with a dot and is the name up to and with a
//     dot of it, or the name and a dot;
//   - it fails only when a dot has to be added and there is no room for it,
//     and then the name is unchanged;
//   - without lead bytes, the dot kept is the last one after the last
//     separator, else one is added (a folder's dot is no extension);
//   - a second call changes nothing (for a name that does not end inside a
//     double-byte character);
//   - a name of ASCII alone gives the same under both settings.
#include <string>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "platform/platform.h"
#include "settings/replace_extension.h"

namespace {

struct Replaced {
    int result;
    std::string name;
};

Replaced Replace(const std::string& name, size_t room) {
    HeapText text(name, room);
    int result = ReplaceExtension(text.get(), text.size());
    FUZZ_CHECK(result == 0 || result == 1);
    return {result, text.get()};
}

int HasLeadByte(const std::string& text) {
    for (unsigned char c : text) {
        if (IsLeadByte(c)) {
            return 1;
        }
    }
    return 0;
}

std::string StemWithoutLeadBytes(const std::string& name) {
    size_t separator = name.find_last_of("\\/");
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        return name.substr(0, dot + 1);
    }
    return name + ".";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string& name = input.texts[0];
    const size_t room = (input.options >> 1) & 3;

    Replaced replaced = Replace(name, room);
    Replaced roomy = Replace(name, 1);
    FUZZ_CHECK(roomy.result == 1);
    const std::string& stem = roomy.name;
    FUZZ_CHECK(!stem.empty() && stem.back() == '.');
    FUZZ_CHECK(stem == name + "." || (stem.size() <= name.size() &&
                                      name.compare(0, stem.size(), stem) == 0));
    if (replaced.result == 1) {
        FUZZ_CHECK(replaced.name == stem);
    } else {
        FUZZ_CHECK(room == 0 && stem == name + ".");
        FUZZ_CHECK(replaced.name == name);
    }
    if (!HasLeadByte(name)) {
        FUZZ_CHECK(stem == StemWithoutLeadBytes(name));
    }
    if (WithoutLoneLeadByte(name) == name) {
        Replaced again = Replace(stem, 0);
        FUZZ_CHECK(again.result == 1 && again.name == stem);
    }
    if (IsAscii(name)) {
        SetShiftJisLeadBytes(!(input.options & 1));
        FUZZ_CHECK(Replace(name, 1).name == stem);
    }
    return 0;
}
