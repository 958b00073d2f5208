// The settings file line by line, as the profile functions read it (the
// grammar of profile/ini_file.h): every section header and key with its line
// number, which of them the reads ever see, and where a key that the reads
// ask for is written. The lines hold no text of their own: a section's or
// key's name is a stretch of the file's bytes, which must outlive them, and
// a value is read from its line when it is asked for, so that a large file
// takes a few bytes per line beside its own.
#ifndef PONDEL_CHECK_FINDINGS_SETTINGS_LINES_H
#define PONDEL_CHECK_FINDINGS_SETTINGS_LINES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Eight bytes a key line, as there are many of them.
struct KeyLine {
    uint32_t line : 27;        // from 1
    uint32_t nameLength : 5;   // kLongName: longer, told when the line is read again from its name
    uint32_t nameStart : 31;   // where its name begins, trimmed
    uint32_t hasValue : 1;     // the line holds '='
};

const uint32_t kLongName = 31;

struct SectionLines {
    uint32_t line;         // its header's line; 0 for the lines before the first header
    uint32_t nameStart;    // "" for the lines before the first header
    uint32_t nameLength;
    uint32_t firstOfName;  // index of the first section of this name (itself when first)
    uint32_t firstKey;     // its keys in SettingsLines::keys
    uint32_t keyCount;
};

struct SettingsLines {
    const char* bytes = nullptr;
    size_t size = 0;
    std::vector<SectionLines> sections;  // sections[0] is the part before the first header
    std::vector<KeyLine> keys;           // section after section
    // The first section of each name, by the hash of its name: number + 1, 0 free.
    std::vector<uint32_t> sectionSlots;
    // The first key of each name in the sections of many keys, made as they
    // are asked about: by section, slots as sectionSlots.
    mutable std::unordered_map<uint32_t, std::vector<uint32_t>> keySlots;
};

// The most bytes the lines are read from: a line and its place must fit the
// fields of a key line.
const size_t kMostLineBytes = size_t{1} << 26;

// Reads the file's bytes (at most kMostLineBytes) into lines, which point
// into them.
void ReadSettingsLines(const std::string& bytes, SettingsLines* out);

std::string_view NameOf(const SettingsLines& lines, const SectionLines& section);
std::string_view NameOf(const SettingsLines& lines, const KeyLine& key);

// true when the key's line holds '='.
bool HasValue(const SettingsLines& lines, const KeyLine& key);

// The value of a key's line as a read returns it (one pair of quotes
// removed); "" without '='.
std::string ValueOf(const SettingsLines& lines, const KeyLine& key);

// The key lines of section, in file order.
struct KeyLines {
    const KeyLine* from;
    const KeyLine* to;
    const KeyLine* begin() const { return from; }
    const KeyLine* end() const { return to; }
    size_t size() const { return static_cast<size_t>(to - from); }
};
KeyLines KeysOf(const SettingsLines& lines, const SectionLines& section);

// Names equal as the profile engine compares them: ASCII letters without
// regard to case, double-byte characters exactly.
bool SameName(std::string_view a, std::string_view b);

// The first line of key in section; null when none.
const KeyLine* FirstKeyOf(const SettingsLines& lines, const SectionLines& section,
                          std::string_view key);

// The first section of that name, the one the reads see; null when none.
const SectionLines* FindSection(const SettingsLines& lines, std::string_view name);

// The first line of key in the first section of that name, the one the reads
// see; null when none.
const KeyLine* FindKey(const SettingsLines& lines, std::string_view section,
                       std::string_view key);

// The line to report about key of section: the key's line, else (and for the
// key "") its section's header, else 0 (the whole file).
int LineOf(const SettingsLines& lines, std::string_view section, std::string_view key);

#endif
