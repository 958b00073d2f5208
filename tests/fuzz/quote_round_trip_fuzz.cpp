// Fuzzes the list entry's round trip: an entry written by AppendQuotedArgument
// from any name, read back by the Windows convention (SplitWindowsArguments,
// LastWindowsArgument), gives that name, under both lead-byte settings.
//
// Input: the texts are the names (the options byte is not used: every input
// runs under both settings). Properties, for each setting:
//   - each entry is the name in double quotes, and reads back as the name,
//     alone and as the last entry of the list;
//   - the list of all the entries, one space between them, after a program
//     token, splits into exactly the names, in order;
//   - a name that NeedsQuotes does not flag reads back written bare, too;
//   - the entry fits a buffer of exactly its size, and one byte less leaves
//     the buffer as it was;
//   - a name that ends with a lead byte alone, which no writing reads back
//     (the reader takes the byte after it as its second half), is refused:
//     -1, the buffer as it was, and NeedsQuotes flags it.
#include <cstring>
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
    std::vector<std::string> out(arguments.values, arguments.values + arguments.count);
    ReleaseWindowsArguments(&arguments);
    return out;
}

std::string Last(const std::string& list) {
    HeapText in(list);
    HeapText out(list);
    FUZZ_CHECK(LastWindowsArgument(in.get(), out.get(), out.size()) == 1);
    return out.get();
}

struct Written {
    int result;
    std::string entry;  // when result is 1
};

// The entry of name appended to "x " in a buffer of size bytes; a buffer that
// takes no entry must still hold "x ".
Written Entry(const std::string& name, size_t size) {
    HeapText in(name);
    HeapText out(std::string(size - 1, '-'));
    std::strcpy(out.get(), "x ");
    int result = AppendQuotedArgument(out.get(), size, in.get());
    if (result != 1) {
        FUZZ_CHECK(std::strcmp(out.get(), "x ") == 0);
        return {result, ""};
    }
    std::string entry = out.get() + 2;
    FUZZ_CHECK(entry.size() >= 2 && entry.front() == '"' && entry.back() == '"');
    return {result, entry};
}

void CheckNames(const std::vector<std::string>& names) {
    std::vector<std::string> expected = {"p"};
    std::string list;
    for (const std::string& name : names) {
        HeapText bare(name);
        // Room for every byte doubled, the quotes and "x ".
        Written written = Entry(name, 2 * name.size() + 5);
        if (WithoutLoneLeadByte(name) != name) {
            FUZZ_CHECK(written.result == -1);
            FUZZ_CHECK(NeedsQuotes(bare.get()) == 1);
            continue;
        }
        FUZZ_CHECK(written.result == 1);
        const std::string& entry = written.entry;
        FUZZ_CHECK(Last(entry) == name);
        FUZZ_CHECK(Entry(name, entry.size() + 3).entry == entry);
        FUZZ_CHECK(Entry(name, entry.size() + 2).result == 0);

        if (!NeedsQuotes(bare.get())) {
            FUZZ_CHECK(Split("p " + name + " q") == (std::vector<std::string>{"p", name, "q"}));
        }
        list += (list.empty() ? "" : " ") + entry;
        expected.push_back(name);
    }
    FUZZ_CHECK(Split("p " + list) == expected);
    if (expected.size() > 1) {
        FUZZ_CHECK(Last(list) == expected.back());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    for (int shiftJis = 0; shiftJis <= 1; ++shiftJis) {
        SetShiftJisLeadBytes(shiftJis);
        CheckNames(input.texts);
    }
    return 0;
}
