// The line reader is the POSIX profile engine's own (ReadIniLine), the model of
// the Win32 profile functions that the differential tests hold it to, so a
// finding's line is the line the reads take.
#include "check/findings/settings_lines.h"

#include "profile/ini_file.h"

namespace {

std::string Span(const std::string& bytes, IniSpan span) {
    return bytes.substr(span.start, span.end - span.start);
}

uint32_t NameHash(const std::string& name) { return IniNameHash(name.data(), name.size()); }

// The index of the first of items (sections or keys) that has the same name
// as name; -1 when none.
template <typename Item>
long FirstOf(const FirstOfNames& first, const std::vector<Item>& items, const std::string& name) {
    const auto range = first.equal_range(NameHash(name));
    for (auto at = range.first; at != range.second; ++at) {
        if (SameName(items[at->second].name, name)) {
            return static_cast<long>(at->second);
        }
    }
    return -1;
}

// Adds items' next item to first unless one of its name is there: the index
// of the first of its name.
template <typename Item>
size_t Remember(FirstOfNames* first, const std::vector<Item>& items, const Item& next) {
    long known = FirstOf(*first, items, next.name);
    if (known >= 0) {
        return static_cast<size_t>(known);
    }
    first->emplace(NameHash(next.name), items.size());
    return items.size();
}

}  // namespace

void ReadSettingsLines(const std::string& bytes, SettingsLines* out) {
    *out = SettingsLines();
    out->sections.push_back({0, "", 0, {}, {}});
    out->firstSections.emplace(NameHash(""), 0);
    const char* data = bytes.data();
    IniLine line;
    int number = 1;
    for (size_t at = IniFirstLine(data, bytes.size()); ReadIniLine(data, bytes.size(), at, &line);
         at = line.next, ++number) {
        if (line.kind == kIniSection) {
            SectionLines section{number, Span(bytes, line.name), 0, {}, {}};
            section.firstOfName =
                static_cast<int>(Remember(&out->firstSections, out->sections, section));
            out->sections.push_back(section);
        } else if (line.kind == kIniKey) {
            KeyLine key{number, Span(bytes, line.name), line.hasValue, ""};
            if (line.hasValue) {
                std::string value = Span(bytes, line.value);
                std::vector<char> read(value.size() + 1);
                CopyProfileValue(value.data(), value.size(), read.data(), read.size());
                key.value = read.data();
            }
            SectionLines& section = out->sections.back();
            Remember(&section.firstKeys, section.keys, key);
            section.keys.push_back(key);
        }
    }
}

bool SameName(const std::string& a, const std::string& b) {
    return IniNamesEqual(a.data(), a.size(), b.data(), b.size());
}

const KeyLine* FirstKeyOf(const SectionLines& section, const std::string& key) {
    long first = FirstOf(section.firstKeys, section.keys, key);
    return first >= 0 ? &section.keys[static_cast<size_t>(first)] : nullptr;
}

const SectionLines* FindSection(const SettingsLines& lines, const std::string& name) {
    long first = FirstOf(lines.firstSections, lines.sections, name);
    return first >= 0 ? &lines.sections[static_cast<size_t>(first)] : nullptr;
}

const KeyLine* FindKey(const SettingsLines& lines, const std::string& section,
                       const std::string& key) {
    const SectionLines* found = FindSection(lines, section);
    return found != nullptr ? FirstKeyOf(*found, key) : nullptr;
}

int LineOf(const SettingsLines& lines, const std::string& section, const std::string& key) {
    const KeyLine* found = key.empty() ? nullptr : FindKey(lines, section, key);
    if (found != nullptr) {
        return found->line;
    }
    const SectionLines* header = FindSection(lines, section);
    return header != nullptr ? header->line : 0;
}
