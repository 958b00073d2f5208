// Fuzzes the placeholder search and the building of a command line.
//
// Input: the options byte (bit 0: lead bytes; bits 1-7: a small command line
// buffer size, 0 for the full kCommandLineSize), then the template and the
// file list, each cut to the 1023 bytes a settings value can have.
// Properties:
//   - FindPlaceholder gives -1 or the index of a "$P";
//   - without backslashes and lead bytes it is the first "$P";
//   - "\$P" and "ソ$P" before a template are no placeholder and move the
//     template's own by their length;
//   - BuildCommandLine gives the template with its placeholder replaced by
//     the list (or the template, a space unless it is empty, and the list),
//     whole or not at all: with the full buffer it always fits; with a small
//     one it fails exactly when the command line would not fit, and leaves
//     the buffer empty.
#include <cstring>
#include <string>

#include "dispatch/command_template.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "platform/platform.h"

namespace {

const size_t kValueLength = 1023;

long Find(const std::string& commandTemplate) {
    HeapText text(commandTemplate);
    long at = FindPlaceholder(text.get());
    FUZZ_CHECK(at >= -1 && at < static_cast<long>(commandTemplate.size()));
    if (at >= 0) {
        FUZZ_CHECK(commandTemplate.compare(static_cast<size_t>(at), 2, "$P") == 0);
    }
    return at;
}

int HasLeadByte(const std::string& text) {
    for (unsigned char c : text) {
        if (IsLeadByte(c)) {
            return 1;
        }
    }
    return 0;
}

void CheckBuild(const std::string& commandTemplate, const std::string& list, long at,
                size_t size) {
    std::string expected;
    if (at >= 0) {
        expected = commandTemplate.substr(0, static_cast<size_t>(at)) + list +
                   commandTemplate.substr(static_cast<size_t>(at) + 2);
    } else {
        expected = commandTemplate + (commandTemplate.empty() ? "" : " ") + list;
    }
    HeapText t(commandTemplate);
    HeapText l(list);
    HeapText out(std::string(size - 1, 'x'));
    int fits = BuildCommandLine(t.get(), l.get(), out.get(), size);
    if (expected.size() <= size - 1) {
        FUZZ_CHECK(fits == 1);
        FUZZ_CHECK(out.get() == expected);
    } else {
        FUZZ_CHECK(fits == 0);
        FUZZ_CHECK(out.get()[0] == '\0');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string commandTemplate = input.texts[0].substr(0, kValueLength);
    const std::string list =
        input.texts.size() > 1 ? input.texts[1].substr(0, kValueLength) : std::string();

    long at = Find(commandTemplate);
    if (commandTemplate.find('\\') == std::string::npos && !HasLeadByte(commandTemplate)) {
        size_t first = commandTemplate.find("$P");
        FUZZ_CHECK(at == (first == std::string::npos ? -1 : static_cast<long>(first)));
    }
    for (const char* protectedPlaceholder : {"\\$P", "\x83\x5C$P"}) {
        long moved = Find(protectedPlaceholder + commandTemplate);
        long shift = static_cast<long>(std::strlen(protectedPlaceholder));
        FUZZ_CHECK(moved == (at >= 0 ? at + shift : -1));
    }

    CheckBuild(commandTemplate, list, at, kCommandLineSize);
    size_t smallSize = input.options >> 1;
    if (smallSize > 0) {
        CheckBuild(commandTemplate, list, at, smallSize);
    }
    return 0;
}
