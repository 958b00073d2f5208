// Fuzzes the kept file's index (profile/ini_index.h) against the linear
// lookup it stands in for (FindIniKey, profile/ini_file.h).
//
// Input: the options byte (not used: every input runs under both lead-byte
// settings), then two section names and two keys, each ended by a NUL, then
// the file's bytes (NULs and all), in a block of exactly their size.
// Property, under each setting, for the index asked under it: FindIndexedKey
// finds a key exactly when FindIniKey does, with the same line's value (or
// none), both as the first question of an index (which searches the file for
// the section) and in the one index that gets every question (which indexes
// the file whole once its searches have passed over it twice), for
//   - the input's names, paired every way;
//   - the names of the file's sections and keys (a sample spread over the
//     file), as written, with A-Z and a-z swapped, and with white space and
//     line ends around them; each key in its own section, in the section of
//     another key, and in the section with the empty name;
//   - section texts asked again right after each other and in turns, so that
//     the section the index remembers (by the text it was asked by) is used
//     and replaced, under 64 bytes and over.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "profile/ini_file.h"
#include "profile/ini_index.h"

namespace {

struct NamedKey {
    std::string section;
    std::string key;
};

std::string Span(const char* bytes, IniSpan span) {
    return std::string(bytes + span.start, span.end - span.start);
}

// Every key line of the file with the name of the section it stands in.
std::vector<NamedKey> KeysOf(const FileBytes& file) {
    std::vector<NamedKey> keys;
    std::string section;
    IniLine line;
    for (size_t at = IniFirstLine(file.bytes, file.size);
         ReadIniLine(file.bytes, file.size, at, &line); at = line.next) {
        if (line.kind == kIniSection) {
            section = Span(file.bytes, line.name);
        } else if (line.kind == kIniKey) {
            keys.push_back({section, Span(file.bytes, line.name)});
        }
    }
    return keys;
}

// The ways a name is asked for: as written, in other letter case, and with
// each kind of white space (line ends too) around it.
std::vector<std::string> Variants(const std::string& name) {
    return {name, SwapAsciiCase(name), " \t" + name + "\v\f", "\r\n" + SwapAsciiCase(name) + " "};
}

void CheckAnswer(IniIndex* index, const char* section, const char* key, const IniLookup& lookup) {
    bool hasValue = false;
    IniSpan value{0, 0};
    bool found = FindIndexedKey(index, section, key, &hasValue, &value);
    FUZZ_CHECK(found == lookup.keyFound);
    if (found) {
        FUZZ_CHECK(hasValue == lookup.keyLine.hasValue);
        if (hasValue) {
            FUZZ_CHECK(value.start == lookup.keyLine.value.start &&
                       value.end == lookup.keyLine.value.end);
        }
    }
}

void CheckSame(IniIndex* index, const FileBytes& file, const std::string& section,
               const std::string& key) {
    HeapText sectionText(section);
    HeapText keyText(key);
    IniLookup lookup;
    FindIniKey(file.bytes, file.size, sectionText.get(), keyText.get(), &lookup);
    CheckAnswer(index, sectionText.get(), keyText.get(), lookup);
    IniIndex first;
    StartIniIndex(file.bytes, file.size, &first);
    CheckAnswer(&first, sectionText.get(), keyText.get(), lookup);
    ReleaseIniIndex(&first);
}

void CheckIndex(const FileBytes& file, const std::vector<std::string>& names) {
    IniIndex index;
    StartIniIndex(file.bytes, file.size, &index);
    const std::string& sectionA = names[0];
    const std::string& keyA = names[1];
    const std::string& sectionB = names[2];
    const std::string& keyB = names[3];
    for (const std::string& section : {sectionA, sectionB, sectionA}) {
        for (const std::string& key : {keyA, keyB}) {
            CheckSame(&index, file, section, key);
        }
    }
    const std::vector<NamedKey> keys = KeysOf(file);
    // A sample of the keys, spread over the file, keeps each run short.
    const size_t step = keys.size() / 32 + 1;
    for (size_t i = 0; i < keys.size(); i += step) {
        const NamedKey& own = keys[i];
        const NamedKey& other = keys[(i + step) % keys.size()];
        const std::vector<std::string> sections = Variants(own.section);
        const std::vector<std::string> keyNames = Variants(own.key);
        for (size_t v = 0; v < sections.size(); ++v) {
            CheckSame(&index, file, sections[v], keyNames[v]);
            CheckSame(&index, file, sections[v], own.key);
        }
        CheckSame(&index, file, own.section, other.key);
        CheckSame(&index, file, other.section, own.key);
        CheckSame(&index, file, own.section, other.key);
        CheckSame(&index, file, "", own.key);
        CheckSame(&index, file, sectionA, own.key);
    }
    ReleaseIniIndex(&index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileInput input = ReadFuzzFileInput(data, size, 4);
    FileBytes file(input.file);
    for (int shiftJis = 0; shiftJis <= 1; ++shiftJis) {
        SetShiftJisLeadBytes(shiftJis);
        CheckIndex(file, input.names);
    }
    return 0;
}
