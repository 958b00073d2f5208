// Fuzzes pondel-check's reading of a settings file line by line
// (check/findings/settings_lines.h) against the engine's lookup (FindIniKey,
// profile/ini_file.h), which the reads of the settings use.
//
// Input: the options byte (not used: every input runs under both lead-byte
// settings), then a section name and a key, each ended by a NUL, then the
// file's bytes (NULs and all). Properties, under each setting:
//   - for the input's names and for the names of the file's sections and keys
//     (a sample spread over the file, also in other letter case), asked as
//     the engine asks (trimmed of white space): FindKey finds a key exactly
//     when FindIniKey does, on the same line (counted from 1 by the file's
//     line ends), with the same value as a read returns it; FindSection finds
//     a section exactly when the engine does;
//   - a key line the line reader marks as counting (the first of its name in
//     a section that is the first of its name) is the line the engine finds
//     for its names; any other key line is not.
#include <cstring>
#include <string>
#include <vector>

#include "check/findings/settings_lines.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "profile/ini_file.h"

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsWhite(text[start])) {
        ++start;
    }
    while (end > start && IsWhite(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

// The number of the line that begins at start: one more than the line ends
// (LF, CR, CR LF) before it.
int LineNumberAt(const std::string& bytes, size_t start) {
    int number = 1;
    for (size_t i = 0; i < start; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++number;
        }
    }
    return number;
}

struct EngineRead {
    bool sectionFound;
    bool keyFound;
    int line;
    bool hasValue;
    std::string value;
};

EngineRead ReadByEngine(const std::string& bytes, const std::string& section,
                        const std::string& key) {
    HeapText sectionText(section);
    HeapText keyText(key);
    IniLookup lookup;
    FindIniKey(bytes.data(), bytes.size(), sectionText.get(), keyText.get(), &lookup);
    EngineRead read{lookup.sectionFound, lookup.keyFound, 0, false, ""};
    if (lookup.keyFound) {
        const IniLine& line = lookup.keyLine;
        read.line = LineNumberAt(bytes, line.start);
        read.hasValue = line.hasValue;
        if (line.hasValue) {
            const size_t length = line.value.end - line.value.start;
            std::vector<char> out(length + 1);
            CopyProfileValue(bytes.data() + line.value.start, length, out.data(), out.size());
            read.value = out.data();
        }
    }
    return read;
}

// Asks both for section and key; returns the line the engine found (0: none).
int CheckAgree(const SettingsLines& lines, const std::string& bytes, const std::string& section,
               const std::string& key) {
    const EngineRead read = ReadByEngine(bytes, section, key);
    FUZZ_CHECK(read.sectionFound == (FindSection(lines, Trimmed(section)) != nullptr));
    const KeyLine* found = FindKey(lines, Trimmed(section), Trimmed(key));
    FUZZ_CHECK(read.keyFound == (found != nullptr));
    if (found != nullptr) {
        FUZZ_CHECK(static_cast<int>(found->line) == read.line);
        FUZZ_CHECK(HasValue(lines, *found) == read.hasValue);
        FUZZ_CHECK(!HasValue(lines, *found) || ValueOf(lines, *found) == read.value);
    }
    return read.line;
}

void CheckLines(const std::string& bytes, const std::string& inputSection,
                const std::string& inputKey) {
    SettingsLines lines;
    ReadSettingsLines(bytes, &lines);
    FUZZ_CHECK(!lines.sections.empty() && lines.sections[0].line == 0 &&
               NameOf(lines, lines.sections[0]).empty());
    CheckAgree(lines, bytes, inputSection, inputKey);

    const size_t keyCount = lines.keys.size();
    // A sample of the keys, spread over the file, keeps each run short.
    const size_t step = keyCount / 48 + 1;
    size_t number = 0;
    for (size_t s = 0; s < lines.sections.size(); ++s) {
        const SectionLines& section = lines.sections[s];
        const std::string sectionName(NameOf(lines, section));
        FUZZ_CHECK(section.firstOfName <= s);
        FUZZ_CHECK(SameName(NameOf(lines, lines.sections[section.firstOfName]), sectionName));
        const KeyLines keys = KeysOf(lines, section);
        for (size_t k = 0; k < keys.size(); ++k, ++number) {
            if (number % step != 0) {
                continue;
            }
            const KeyLine& key = keys.begin()[k];
            const std::string keyName(NameOf(lines, key));
            // A name that white space ends (before a NUL that cut it) is no
            // name the engine can be asked for.
            if (Trimmed(sectionName) != sectionName || Trimmed(keyName) != keyName) {
                continue;
            }
            bool counts = section.firstOfName == s;
            for (size_t e = 0; e < k && counts; ++e) {
                counts = !SameName(NameOf(lines, keys.begin()[e]), keyName);
            }
            int line = CheckAgree(lines, bytes, sectionName, keyName);
            FUZZ_CHECK((line == static_cast<int>(key.line)) == counts);
            CheckAgree(lines, bytes, SwapAsciiCase(sectionName), SwapAsciiCase(keyName));
            CheckAgree(lines, bytes, inputSection, keyName);
            CheckAgree(lines, bytes, sectionName, inputKey);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileInput input = ReadFuzzFileInput(data, size, 2);
    for (int shiftJis = 0; shiftJis <= 1; ++shiftJis) {
        SetShiftJisLeadBytes(shiftJis);
        CheckLines(input.file, input.names[0], input.names[1]);
    }
    return 0;
}
