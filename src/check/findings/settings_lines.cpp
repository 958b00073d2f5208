// The line reader is the profile engine's own (ReadIniLine), the model of the
// Win32 profile functions that the differential tests hold it to, so a
// finding's line is the line the reads take. Names are found again by their
// hash (IniNameHash) in open-addressed tables of indexes; a section of few
// keys is simply walked. A key's line is read again when its value is asked
// for (or a name too long to keep the length of).
#include "check/findings/settings_lines.h"

#include "profile/ini_file.h"

// A line takes a byte at least, so neither a line's number nor a place passes
// the fields of a key line.
static_assert(kMostLineBytes < (size_t{1} << 27), "line numbers take 27 bits");

namespace {

// Sections of at most this many keys are walked for a key, not hashed.
const uint32_t kWalkedKeys = 16;

uint32_t NameHash(std::string_view name) { return IniNameHash(name.data(), name.size()); }

// Slots for count names: a power of two, at most half full.
size_t SlotCount(size_t count) {
    size_t slots = 16;
    while (slots < count * 2) {
        slots *= 2;
    }
    return slots;
}

// Finds the item of that name in slots, by nameOf(index), or the free slot
// where it would go: the item's index, or -1 with *free set.
template <typename NameOfIndex>
long FindSlot(const std::vector<uint32_t>& slots, std::string_view name, NameOfIndex nameOf,
              size_t* free) {
    const size_t mask = slots.size() - 1;
    for (size_t at = NameHash(name) & mask;; at = (at + 1) & mask) {
        if (slots[at] == 0) {
            *free = at;
            return -1;
        }
        if (SameName(nameOf(slots[at] - 1), name)) {
            return static_cast<long>(slots[at] - 1);
        }
    }
}

// The first of the keys [first, first + count) of each name, in slots.
std::vector<uint32_t> KeySlots(const SettingsLines& lines, uint32_t first, uint32_t count) {
    std::vector<uint32_t> slots(SlotCount(count), 0);
    const auto nameOf = [&lines](uint32_t k) { return NameOf(lines, lines.keys[k]); };
    for (uint32_t k = first; k < first + count; ++k) {
        size_t free = 0;
        if (FindSlot(slots, NameOf(lines, lines.keys[k]), nameOf, &free) < 0) {
            slots[free] = k + 1;
        }
    }
    return slots;
}

// The key's line, read from the start of its name: the name and the value
// come out as they did from the whole line.
IniLine LineAt(const SettingsLines& lines, const KeyLine& key) {
    IniLine line;
    ReadIniLine(lines.bytes, lines.size, key.nameStart, &line);
    return line;
}

}  // namespace

void ReadSettingsLines(const std::string& bytes, SettingsLines* out) {
    *out = SettingsLines();
    out->bytes = bytes.data();
    out->size = bytes.size() < kMostLineBytes ? bytes.size() : kMostLineBytes;
    // Counted first, so that each list takes its room once.
    IniLine line;
    size_t sectionCount = 1;
    size_t keyCount = 0;
    for (size_t at = IniFirstLine(out->bytes, out->size);
         ReadIniLine(out->bytes, out->size, at, &line); at = line.next) {
        sectionCount += line.kind == kIniSection ? 1 : 0;
        keyCount += line.kind == kIniKey ? 1 : 0;
    }
    out->sections.reserve(sectionCount);
    out->keys.reserve(keyCount);
    out->sections.push_back({0, 0, 0, 0, 0, 0});
    uint32_t number = 1;
    for (size_t at = IniFirstLine(out->bytes, out->size);
         ReadIniLine(out->bytes, out->size, at, &line); at = line.next, ++number) {
        const uint32_t start = static_cast<uint32_t>(line.name.start);
        if (line.kind == kIniSection) {
            const uint32_t length = static_cast<uint32_t>(line.name.end - line.name.start);
            const uint32_t firstKey = static_cast<uint32_t>(out->keys.size());
            out->sections.push_back({number, start, length, 0, firstKey, 0});
        } else if (line.kind == kIniKey) {
            const size_t length = line.name.end - line.name.start;
            KeyLine key;
            key.line = number;
            key.nameLength = static_cast<uint32_t>(length < kLongName ? length : kLongName);
            key.nameStart = start;
            key.hasValue = line.hasValue ? 1 : 0;
            out->keys.push_back(key);
            ++out->sections.back().keyCount;
        }
    }
    out->sectionSlots.assign(SlotCount(out->sections.size()), 0);
    const auto nameOf = [out](uint32_t s) { return NameOf(*out, out->sections[s]); };
    for (uint32_t s = 0; s < out->sections.size(); ++s) {
        size_t free = 0;
        const long first = FindSlot(out->sectionSlots, NameOf(*out, out->sections[s]), nameOf,
                                    &free);
        if (first >= 0) {
            out->sections[s].firstOfName = static_cast<uint32_t>(first);
        } else {
            out->sections[s].firstOfName = s;
            out->sectionSlots[free] = s + 1;
        }
    }
}

std::string_view NameOf(const SettingsLines& lines, const SectionLines& section) {
    return std::string_view(lines.bytes + section.nameStart, section.nameLength);
}

std::string_view NameOf(const SettingsLines& lines, const KeyLine& key) {
    if (key.nameLength != kLongName) {
        return std::string_view(lines.bytes + key.nameStart, key.nameLength);
    }
    const IniLine line = LineAt(lines, key);
    return std::string_view(lines.bytes + line.name.start, line.name.end - line.name.start);
}

bool HasValue(const SettingsLines&, const KeyLine& key) { return key.hasValue != 0; }

std::string ValueOf(const SettingsLines& lines, const KeyLine& key) {
    const IniLine line = LineAt(lines, key);
    if (!line.hasValue) {
        return "";
    }
    const size_t length = line.value.end - line.value.start;
    std::vector<char> read(length + 1);
    CopyProfileValue(lines.bytes + line.value.start, length, read.data(), read.size());
    return read.data();
}

KeyLines KeysOf(const SettingsLines& lines, const SectionLines& section) {
    const KeyLine* first = lines.keys.data() + section.firstKey;
    return KeyLines{first, first + section.keyCount};
}

bool SameName(std::string_view a, std::string_view b) {
    return IniNamesEqual(a.data(), a.size(), b.data(), b.size());
}

const KeyLine* FirstKeyOf(const SettingsLines& lines, const SectionLines& section,
                          std::string_view key) {
    if (section.keyCount <= kWalkedKeys) {
        for (const KeyLine& line : KeysOf(lines, section)) {
            if (SameName(NameOf(lines, line), key)) {
                return &line;
            }
        }
        return nullptr;
    }
    const uint32_t index = static_cast<uint32_t>(&section - lines.sections.data());
    auto known = lines.keySlots.find(index);
    if (known == lines.keySlots.end()) {
        known = lines.keySlots
                    .emplace(index, KeySlots(lines, section.firstKey, section.keyCount))
                    .first;
    }
    size_t free = 0;
    const long first = FindSlot(
        known->second, key, [&lines](uint32_t k) { return NameOf(lines, lines.keys[k]); },
        &free);
    return first >= 0 ? &lines.keys[static_cast<size_t>(first)] : nullptr;
}

const SectionLines* FindSection(const SettingsLines& lines, std::string_view name) {
    size_t free = 0;
    const long first = FindSlot(
        lines.sectionSlots, name,
        [&lines](uint32_t s) { return NameOf(lines, lines.sections[s]); }, &free);
    return first >= 0 ? &lines.sections[static_cast<size_t>(first)] : nullptr;
}

const KeyLine* FindKey(const SettingsLines& lines, std::string_view section,
                       std::string_view key) {
    const SectionLines* found = FindSection(lines, section);
    return found != nullptr ? FirstKeyOf(lines, *found, key) : nullptr;
}

int LineOf(const SettingsLines& lines, std::string_view section, std::string_view key) {
    const KeyLine* found = key.empty() ? nullptr : FindKey(lines, section, key);
    if (found != nullptr) {
        return static_cast<int>(found->line);
    }
    const SectionLines* header = FindSection(lines, section);
    return header != nullptr ? static_cast<int>(header->line) : 0;
}
