// Fuzzes SplitCommandLine, the splitter of the program's own command line.
//
// Input: the options byte (bit 0: lead bytes; bit 1: tabs between the
// arguments of the round trip), then texts. Properties:
//   - the whole input as a command line: argv[0] is the program's own path,
//     the table ends with a null, the arguments together are never longer
//     than the line; without quotes and high bytes they are the line's words;
//     a line of ASCII alone splits the same under both lead-byte settings;
//   - the texts as arguments, written the way a user quotes for the program
//     (a quote as \", trailing backslashes after the closing quote), come
//     back as exactly those arguments.
#include <cstring>
#include <string>
#include <vector>

#include "text/windows_command_line.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "text/lead_byte_walk.h"

namespace {

const char kOwnPath[] = "C:\\Tools\\Pondel.exe";

std::vector<std::string> Split(const std::string& line) {
    HeapText text(line);
    ArgVector args;
    FUZZ_CHECK(SplitCommandLine(text.get(), kOwnPath, &args) == 1);
    FUZZ_CHECK(args.argc >= 1);
    FUZZ_CHECK(args.argv[args.argc] == nullptr);
    std::vector<std::string> out(args.argv, args.argv + args.argc);
    ReleaseArgVector(&args);
    FUZZ_CHECK(out[0] == kOwnPath);
    return out;
}

int IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line, split at runs of blanks.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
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

void CheckLine(const std::string& line) {
    std::vector<std::string> args = Split(line);
    size_t total = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        total += args[i].size();
    }
    FUZZ_CHECK(total <= line.size());
    if (line.find('"') == std::string::npos && IsAscii(line)) {
        std::vector<std::string> expected = Words(line);
        // The first word is the program as typed, which the own path replaces.
        if (!expected.empty()) {
            expected[0] = kOwnPath;
        } else {
            expected.push_back(kOwnPath);
        }
        FUZZ_CHECK(args == expected);
    }
    if (IsAscii(line)) {
        SetShiftJisLeadBytes(true);
        std::vector<std::string> withLeadBytes = Split(line);
        SetShiftJisLeadBytes(false);
        std::vector<std::string> without = Split(line);
        FUZZ_CHECK(withLeadBytes == without);
    }
}

// One argument as a user writes it for the program: bare when it can be,
// else in quotes with each quote written \" and its trailing backslashes
// after the closing quote (a backslash right before a quote would make it
// literal). The second byte of a double-byte character is never escaped.
std::string Quoted(const std::string& argument) {
    int needsQuotes = argument.empty();
    size_t bodyEnd = 0;  // after the last character that is no backslash
    for (size_t i = 0; i < argument.size(); i += CharacterLength(argument.c_str(), i)) {
        size_t length = CharacterLength(argument.c_str(), i);
        if (length == 1 && (IsBlank(argument[i]) || argument[i] == '"')) {
            needsQuotes = 1;
        }
        if (length == 2 || argument[i] != '\\') {
            bodyEnd = i + length;
        }
    }
    if (!needsQuotes) {
        return argument;
    }
    std::string out = "\"";
    for (size_t i = 0; i < bodyEnd; i += CharacterLength(argument.c_str(), i)) {
        size_t length = CharacterLength(argument.c_str(), i);
        if (length == 1 && argument[i] == '"') {
            out += '\\';
        }
        out.append(argument, i, length);
    }
    return out + "\"" + argument.substr(bodyEnd);
}

void CheckRoundTrip(const std::vector<std::string>& texts, const char* separator) {
    std::vector<std::string> expected = {kOwnPath};
    std::string line = "\"C:\\Program Files\\Pondel\\Pondel.exe\"";
    for (const std::string& text : texts) {
        std::string argument = WithoutLoneLeadByte(text);
        expected.push_back(argument);
        line += separator + Quoted(argument);
    }
    FUZZ_CHECK(Split(line) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    CheckLine(WholeLine(input));
    SetShiftJisLeadBytes((input.options & 1) != 0);
    CheckRoundTrip(input.texts, (input.options & 2) != 0 ? "\t" : " ");
    return 0;
}
