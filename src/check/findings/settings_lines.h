// The settings file line by line, as the profile functions read it (the
// grammar of profile/ini_file.h): every section header and key with
// its line number, which of them the reads ever see, and where a key that the
// reads ask for is written.
#ifndef PONDEL_CHECK_FINDINGS_SETTINGS_LINES_H
#define PONDEL_CHECK_FINDINGS_SETTINGS_LINES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct KeyLine {
    int line;            // from 1
    std::string name;    // trimmed
    bool hasValue;       // false: no '=' on the line
    std::string value;   // as a read returns it (one pair of quotes removed)
};

// The first of each name among named things, by the hash of the name
// (IniNameHash), so that a lookup takes no walk over them all.
typedef std::unordered_multimap<uint32_t, size_t> FirstOfNames;

struct SectionLines {
    int line;                  // its header's line; 0 for the lines before the first header
    std::string name;          // "" for the lines before the first header
    int firstOfName;           // index of the first section of this name (itself when first)
    std::vector<KeyLine> keys;
    FirstOfNames firstKeys;    // the index in keys of the first line of each key
};

struct SettingsLines {
    std::vector<SectionLines> sections;  // sections[0] is the part before the first header
    FirstOfNames firstSections;          // the index of the first section of each name
};

// Reads the file's bytes into lines.
void ReadSettingsLines(const std::string& bytes, SettingsLines* out);

// Names equal as the profile engine compares them: ASCII letters without
// regard to case, double-byte characters exactly.
bool SameName(const std::string& a, const std::string& b);

// The first line of key in section; null when none.
const KeyLine* FirstKeyOf(const SectionLines& section, const std::string& key);

// The first section of that name, the one the reads see; null when none.
const SectionLines* FindSection(const SettingsLines& lines, const std::string& name);

// The first line of key in the first section of that name, the one the reads
// see; null when none.
const KeyLine* FindKey(const SettingsLines& lines, const std::string& section,
                       const std::string& key);

// The line to report about key of section: the key's line, else (and for the
// key "") its section's header, else 0 (the whole file).
int LineOf(const SettingsLines& lines, const std::string& section, const std::string& key);

#endif
