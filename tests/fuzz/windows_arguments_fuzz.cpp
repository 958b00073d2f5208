// Fuzzes the reading of a command line by the Windows convention
// (SplitWindowsArguments, LastWindowsArgument), which the native program
// starts every command with and reads a list's last entry by.
//
// Input: the options byte (bit 0: lead bytes; bits 1-7: a small buffer size
// for LastWindowsArgument), then texts, joined into one line. Properties:
//   - the table ends with a null; an empty line has no argument, any other
//     at least the program token;
//   - the arguments together are never longer than the line;
//   - without quotes and high bytes the arguments are the line's words (a
//     leading blank gives an empty program token), backslashes and all;
//   - LastWindowsArgument of the line reads what the split gives as the last
//     argument after a program token, whole into a buffer that holds it,
//     and gives "" and 0 when the buffer does not;
//   - a line of ASCII alone splits the same under both lead-byte settings.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "text/windows_command_line.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
    HeapText text(line);
    WindowsArguments arguments;
    FUZZ_CHECK(SplitWindowsArguments(text.get(), &arguments) == 1);
    FUZZ_CHECK(arguments.values[arguments.count] == nullptr);
    std::vector<std::string> out(arguments.values, arguments.values + arguments.count);
    ReleaseWindowsArguments(&arguments);
    FUZZ_CHECK(out.empty() == line.empty());
    return out;
}

int IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    if (!line.empty() && IsBlank(line[0])) {
        words.emplace_back();
    }
    std::string word;
    for (char c : line + ' ') {
        if (!IsBlank(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

void CheckLast(const std::string& line, size_t outSize) {
    std::vector<std::string> withProgram = Split("p " + line);
    HeapText in(line);
    HeapText out(std::string(outSize - 1, 'x'));
    int result = LastWindowsArgument(in.get(), out.get(), outSize);
    if (withProgram.size() >= 2 && withProgram.back().size() < outSize) {
        FUZZ_CHECK(result == 1);
        FUZZ_CHECK(out.get() == withProgram.back());
    } else {
        FUZZ_CHECK(result == 0);
        FUZZ_CHECK(out.get()[0] == '\0');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string line = WholeLine(input);

    std::vector<std::string> arguments = Split(line);
    size_t total = 0;
    for (const std::string& argument : arguments) {
        total += argument.size();
    }
    FUZZ_CHECK(total <= line.size());
    if (line.find('"') == std::string::npos && IsAscii(line)) {
        FUZZ_CHECK(arguments == Words(line));
    }

    CheckLast(line, line.size() + 1);
    size_t smallSize = input.options >> 1;
    if (smallSize > 0) {
        CheckLast(line, smallSize);
    }

    if (IsAscii(line)) {
        SetShiftJisLeadBytes(!(input.options & 1));
        FUZZ_CHECK(Split(line) == arguments);
    }
    return 0;
}
