// The index of a file's sections and keys: two open-addressing hash tables
// (sections by name; keys by section and name), built in one pass over the
// lines with the engine's own line reader and name rules, so that a lookup
// gives what FindIniKey gives.
#include "profile/ini_index.h"

#include <cstdlib>
#include <cstring>

struct IniIndexedSection {
    IniSpan name;
    uint32_t hash;
};

struct IniIndexedKey {
    uint32_t section;
    uint32_t hash;  // of the section's number and the key's name
    IniSpan name;
    bool hasValue;
    IniSpan value;
};

namespace {

// Sections that follow an earlier section of the same name are never read.
const uint32_t kIgnoredSection = UINT32_MAX;

const size_t kForgotten = kIniRememberedSectionSize + 1;

uint32_t KeyHash(uint32_t section, uint32_t nameHash) {
    return (nameHash ^ (section * 2654435761u)) * 16777619u;
}

// Slots for count entries: a power of two, at most half full.
size_t SlotCount(size_t count) {
    size_t slots = 4;
    while (slots < count * 2) slots *= 2;
    return slots;
}

bool NameIs(const char* bytes, IniSpan name, const char* wanted, IniSpan wantedName) {
    return IniNamesEqual(bytes + name.start, name.end - name.start, wanted + wantedName.start,
                         wantedName.end - wantedName.start);
}

// The number of the section of that name, or sectionCount when there is none.
uint32_t FindSection(const IniIndex& index, const char* bytes, const char* name, IniSpan span,
                     uint32_t hash, size_t* slot) {
    for (size_t at = hash & index.sectionSlotMask;; at = (at + 1) & index.sectionSlotMask) {
        uint32_t entry = index.sectionSlots[at];
        *slot = at;
        if (entry == 0) return UINT32_MAX;
        const IniIndexedSection& section = index.sections[entry - 1];
        if (section.hash == hash && NameIs(bytes, section.name, name, span)) return entry - 1;
    }
}

uint32_t FindKey(const IniIndex& index, const char* bytes, uint32_t section, const char* name,
                 IniSpan span, uint32_t hash, size_t* slot) {
    for (size_t at = hash & index.keySlotMask;; at = (at + 1) & index.keySlotMask) {
        uint32_t entry = index.keySlots[at];
        *slot = at;
        if (entry == 0) return UINT32_MAX;
        const IniIndexedKey& key = index.keys[entry - 1];
        if (key.hash == hash && key.section == section && NameIs(bytes, key.name, name, span)) {
            return entry - 1;
        }
    }
}

void CountLines(const char* bytes, size_t size, size_t* sections, size_t* keys) {
    *sections = 1;  // the lines before the first header
    *keys = 0;
    IniLine line;
    for (size_t at = IniFirstLine(bytes, size); ReadIniLine(bytes, size, at, &line);
         at = line.next) {
        if (line.kind == kIniSection) ++*sections;
        if (line.kind == kIniKey) ++*keys;
    }
}

// The number of the section that counts for the name asked by, or UINT32_MAX.
uint32_t SectionAskedFor(IniIndex* index, const char* bytes, const char* section) {
    const size_t length = std::strlen(section);
    if (length == index->rememberedLength &&
        std::memcmp(section, index->rememberedSection, length) == 0) {
        return index->rememberedNumber;
    }
    const IniSpan name = IniTrimmedName(section, 0, length);
    size_t slot;
    const uint32_t found = FindSection(*index, bytes, section, name,
                                       IniNameHash(section + name.start, name.end - name.start),
                                       &slot);
    if (length < kIniRememberedSectionSize) {
        std::memcpy(index->rememberedSection, section, length);
        index->rememberedLength = length;
        index->rememberedNumber = found;
    }
    return found;
}

}  // namespace

bool BuildIniIndex(const char* bytes, size_t size, IniIndex* index) {
    size_t sectionCount;
    size_t keyCount;
    CountLines(bytes, size, &sectionCount, &keyCount);
    const size_t sectionSlots = SlotCount(sectionCount);
    const size_t keySlots = SlotCount(keyCount);
    *index = IniIndex{};
    index->sections =
        static_cast<IniIndexedSection*>(std::malloc(sectionCount * sizeof(IniIndexedSection)));
    index->sectionSlots = static_cast<uint32_t*>(std::calloc(sectionSlots, sizeof(uint32_t)));
    index->sectionSlotMask = sectionSlots - 1;
    index->keys = static_cast<IniIndexedKey*>(std::malloc((keyCount + 1) * sizeof(IniIndexedKey)));
    index->keySlots = static_cast<uint32_t*>(std::calloc(keySlots, sizeof(uint32_t)));
    index->keySlotMask = keySlots - 1;
    index->rememberedLength = kForgotten;
    if (index->sections == nullptr || index->sectionSlots == nullptr || index->keys == nullptr ||
        index->keySlots == nullptr) {
        ReleaseIniIndex(index);
        return false;
    }

    const size_t first = IniFirstLine(bytes, size);
    uint32_t sections = 1;
    uint32_t keys = 0;
    index->sections[0] = IniIndexedSection{{first, first}, IniNameHash(bytes, 0)};
    index->sectionSlots[index->sections[0].hash & index->sectionSlotMask] = 1;
    uint32_t current = 0;
    IniLine line;
    for (size_t at = first; ReadIniLine(bytes, size, at, &line); at = line.next) {
        if (line.kind == kIniSection) {
            const uint32_t hash =
                IniNameHash(bytes + line.name.start, line.name.end - line.name.start);
            size_t slot;
            if (FindSection(*index, bytes, bytes, line.name, hash, &slot) != UINT32_MAX) {
                current = kIgnoredSection;
                continue;
            }
            index->sections[sections] = IniIndexedSection{line.name, hash};
            index->sectionSlots[slot] = ++sections;
            current = sections - 1;
        } else if (line.kind == kIniKey && current != kIgnoredSection) {
            const uint32_t hash = KeyHash(
                current, IniNameHash(bytes + line.name.start, line.name.end - line.name.start));
            size_t slot;
            if (FindKey(*index, bytes, current, bytes, line.name, hash, &slot) != UINT32_MAX) {
                continue;
            }
            index->keys[keys] = IniIndexedKey{current, hash, line.name, line.hasValue, line.value};
            index->keySlots[slot] = ++keys;
        }
    }
    return true;
}

void ReleaseIniIndex(IniIndex* index) {
    std::free(index->sections);
    std::free(index->sectionSlots);
    std::free(index->keys);
    std::free(index->keySlots);
    *index = IniIndex{};
    index->rememberedLength = kForgotten;
}

bool FindIndexedKey(IniIndex* index, const char* bytes, const char* section, const char* key,
                    bool* hasValue, IniSpan* value) {
    const uint32_t found = SectionAskedFor(index, bytes, section);
    if (found == UINT32_MAX) return false;
    const IniSpan keyName = IniTrimmedName(key, 0, std::strlen(key));
    const uint32_t hash =
        KeyHash(found, IniNameHash(key + keyName.start, keyName.end - keyName.start));
    size_t slot;
    const uint32_t line = FindKey(*index, bytes, found, key, keyName, hash, &slot);
    if (line == UINT32_MAX) return false;
    *hasValue = index->keys[line].hasValue;
    *value = index->keys[line].value;
    return true;
}
