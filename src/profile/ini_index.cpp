// The index of a file's sections and keys: two open-addressing hash tables
// (sections by name; keys by section and name), made with the engine's own
// line reader and name rules, so that a lookup gives what FindIniKey gives.
// The sections are found at once, by looking only at the lines where a '['
// is the first byte that is no white space, so a large file costs little
// more than one pass of memchr; the keys of a section are read the first time
// it is asked for, as a run asks for a few sections of many.
#include "profile/ini_index.h"

#include <cstdlib>
#include <cstring>

struct IniIndexedSection {
    IniSpan name;
    uint32_t hash;
    bool keysIndexed;
    bool keysUnindexed;  // their index found no memory: searched line by line
    size_t bodyStart;    // the line after its header
    size_t bodyEnd;      // the next header's line
};

struct IniIndexedKey {
    uint32_t section;
    uint32_t hash;  // of the section's number and the key's name
    IniSpan name;
    bool hasValue;
    IniSpan value;
};

namespace {

const size_t kForgotten = kIniRememberedSectionSize + 1;
const uint32_t kNone = UINT32_MAX;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

uint32_t KeyHash(uint32_t section, uint32_t nameHash) {
    return (nameHash ^ (section * 2654435761u)) * 16777619u;
}

// Slots for count entries: a power of two, at most half full; 0 when the
// count is beyond what the table's numbers can hold.
size_t SlotCount(size_t count) {
    if (count >= kNone / 2) return 0;
    size_t slots = 4;
    while (slots < count * 2) slots *= 2;
    return slots;
}

bool NameIs(const char* bytes, IniSpan name, const char* wanted, IniSpan wantedName) {
    return IniNamesEqual(bytes + name.start, name.end - name.start, wanted + wantedName.start,
                         wantedName.end - wantedName.start);
}

// The number of the counting section of that name, or kNone; *slot is where
// it is, or the free slot where it would go.
uint32_t FindSection(const IniIndex& index, const char* name, IniSpan span, uint32_t hash,
                     size_t* slot) {
    for (size_t at = hash & index.sectionSlotMask;; at = (at + 1) & index.sectionSlotMask) {
        const uint32_t entry = index.sectionSlots[at];
        *slot = at;
        if (entry == 0) return kNone;
        const IniIndexedSection& section = index.sections[entry - 1];
        if (section.hash == hash && NameIs(index.bytes, section.name, name, span)) return entry - 1;
    }
}

uint32_t FindKey(const IniIndex& index, uint32_t section, const char* name, IniSpan span,
                 uint32_t hash, size_t* slot) {
    for (size_t at = hash & index.keySlotMask;; at = (at + 1) & index.keySlotMask) {
        const uint32_t entry = index.keySlots[at];
        *slot = at;
        if (entry == 0) return kNone;
        const IniIndexedKey& key = index.keys[entry - 1];
        if (key.hash == hash && key.section == section &&
            NameIs(index.bytes, key.name, name, span)) {
            return entry - 1;
        }
    }
}

bool AddSection(IniIndex* index, uint32_t* capacity, const IniIndexedSection& section) {
    if (index->sectionCount == *capacity) {
        if (*capacity >= kNone / 4) return false;
        void* grown = std::realloc(index->sections, *capacity * 2 * sizeof(IniIndexedSection));
        if (grown == nullptr) return false;
        index->sections = static_cast<IniIndexedSection*>(grown);
        *capacity *= 2;
    }
    index->sections[index->sectionCount++] = section;
    return true;
}

// Where the line that holds `at` begins, if only white space comes before
// `at` on it; size when something else does.
size_t LineStartBefore(const char* bytes, size_t first, size_t at, size_t size) {
    size_t start = at;
    while (start > first && IsBlank(bytes[start - 1])) --start;
    return start == first || bytes[start - 1] == '\n' || bytes[start - 1] == '\r' ? start : size;
}

// Reads the header line whose '[' is at `bracket` into line, as ReadIniLine
// would; false when it is no header. A line of ASCII bytes, as headers
// mostly are, is read in one pass that looks for its end and its last ']'
// at once; any other line by ReadIniLine, which knows double-byte characters.
bool ReadHeader(const char* bytes, size_t size, size_t start, size_t bracket, IniLine* line) {
    size_t end = bracket + 1;
    size_t closing = size;
    unsigned char high = 0;
    for (; end < size && bytes[end] != '\n' && bytes[end] != '\r'; ++end) {
        if (bytes[end] == ']') closing = end;
        high |= static_cast<unsigned char>(bytes[end]) & 0x80;
    }
    if (high != 0) return ReadIniLine(bytes, size, start, line) && line->kind == kIniSection;
    if (closing == size) return false;
    size_t next = end;
    if (next < size)
        next += bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n' ? 2 : 1;
    *line =
        IniLine{start, end, next,          kIniSection, IniTrimmedName(bytes, bracket + 1, closing),
                false, 0,   {start, start}};
    return true;
}

// Every header line, in order, each ending the body of the one before. A
// header's '[' is the first byte of its line that is no white space: no
// white space byte, line end or '[' is the second byte of a double-byte
// character, so the test does not depend on the lead bytes.
bool FindHeaders(IniIndex* index) {
    const char* bytes = index->bytes;
    const size_t size = index->size;
    const size_t first = IniFirstLine(bytes, size);
    uint32_t capacity = 16;
    index->sections =
        static_cast<IniIndexedSection*>(std::malloc(capacity * sizeof(IniIndexedSection)));
    if (index->sections == nullptr) return false;
    index->sections[0] =
        IniIndexedSection{{first, first}, IniNameHash(bytes, 0), false, false, first, size};
    index->sectionCount = 1;
    size_t at = first;
    while (at < size) {
        const void* found = std::memchr(bytes + at, '[', size - at);
        if (found == nullptr) break;
        const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - bytes);
        const size_t start = LineStartBefore(bytes, first, bracket, size);
        IniLine line;
        if (start == size || !ReadHeader(bytes, size, start, bracket, &line)) {
            at = bracket + 1;
            continue;
        }
        index->sections[index->sectionCount - 1].bodyEnd = start;
        const IniIndexedSection header = {
            line.name, IniNameHash(bytes + line.name.start, line.name.end - line.name.start),
            false,     false,
            line.next, size};
        if (!AddSection(index, &capacity, header)) return false;
        at = line.next;
    }
    return true;
}

// The hash table of the sections that count: the first of each name.
bool HashSections(IniIndex* index) {
    const size_t slots = SlotCount(index->sectionCount);
    index->sectionSlots =
        slots > 0 ? static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t))) : nullptr;
    if (index->sectionSlots == nullptr) return false;
    index->sectionSlotMask = slots - 1;
    for (uint32_t number = 0; number < index->sectionCount; ++number) {
        IniIndexedSection& section = index->sections[number];
        size_t slot;
        if (FindSection(*index, index->bytes, section.name, section.hash, &slot) == kNone) {
            index->sectionSlots[slot] = number + 1;
        }
    }
    return true;
}

// Room in the key table for `more` keys: the table doubles (and its slots
// are made anew) as it fills. false when memory runs out.
bool MakeRoomForKeys(IniIndex* index, size_t more) {
    const size_t needed = index->keyCount + more;
    if (needed <= index->keyCapacity && index->keySlots != nullptr) return true;
    size_t capacity = index->keyCapacity > 0 ? index->keyCapacity : 16;
    while (capacity < needed) capacity *= 2;
    const size_t slots = SlotCount(capacity);
    if (slots == 0) return false;
    void* grown = std::realloc(index->keys, capacity * sizeof(IniIndexedKey));
    if (grown == nullptr) return false;
    index->keys = static_cast<IniIndexedKey*>(grown);
    uint32_t* keySlots = static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t)));
    if (keySlots == nullptr) return false;
    std::free(index->keySlots);
    index->keySlots = keySlots;
    index->keySlotMask = slots - 1;
    index->keyCapacity = static_cast<uint32_t>(capacity);
    for (uint32_t number = 0; number < index->keyCount; ++number) {
        size_t at = index->keys[number].hash & index->keySlotMask;
        while (index->keySlots[at] != 0) at = (at + 1) & index->keySlotMask;
        index->keySlots[at] = number + 1;
    }
    return true;
}

// Indexes the keys of the section: the first line of each name counts.
bool IndexKeys(IniIndex* index, uint32_t number) {
    const IniIndexedSection& section = index->sections[number];
    size_t lines = 0;
    IniLine line;
    for (size_t at = section.bodyStart;
         at < section.bodyEnd && ReadIniLine(index->bytes, index->size, at, &line);
         at = line.next) {
        if (line.kind == kIniKey) ++lines;
    }
    if (!MakeRoomForKeys(index, lines)) return false;
    for (size_t at = section.bodyStart;
         at < section.bodyEnd && ReadIniLine(index->bytes, index->size, at, &line);
         at = line.next) {
        if (line.kind != kIniKey) continue;
        const uint32_t hash = KeyHash(
            number, IniNameHash(index->bytes + line.name.start, line.name.end - line.name.start));
        size_t slot;
        if (FindKey(*index, number, index->bytes, line.name, hash, &slot) != kNone) continue;
        index->keys[index->keyCount] =
            IniIndexedKey{number, hash, line.name, line.hasValue, line.value};
        index->keySlots[slot] = ++index->keyCount;
    }
    return true;
}

// The key's first line in the section, read line by line.
bool ScanKeys(const IniIndex& index, const IniIndexedSection& section, const char* key,
              IniSpan keyName, bool* hasValue, IniSpan* value) {
    IniLine line;
    for (size_t at = section.bodyStart;
         at < section.bodyEnd && ReadIniLine(index.bytes, index.size, at, &line); at = line.next) {
        if (line.kind == kIniKey && NameIs(index.bytes, line.name, key, keyName)) {
            *hasValue = line.hasValue;
            *value = line.value;
            return true;
        }
    }
    return false;
}

// The number of the section that counts for the name asked by, or kNone.
uint32_t SectionAskedFor(IniIndex* index, const char* section) {
    const size_t length = std::strlen(section);
    if (length == index->rememberedLength &&
        std::memcmp(section, index->rememberedSection, length) == 0) {
        return index->rememberedNumber;
    }
    const IniSpan name = IniTrimmedName(section, 0, length);
    size_t slot;
    const uint32_t found = FindSection(
        *index, section, name, IniNameHash(section + name.start, name.end - name.start), &slot);
    if (length < kIniRememberedSectionSize) {
        std::memcpy(index->rememberedSection, section, length);
        index->rememberedLength = length;
        index->rememberedNumber = found;
    }
    return found;
}

}  // namespace

bool BuildIniIndex(const char* bytes, size_t size, IniIndex* index) {
    *index = IniIndex{};
    index->bytes = bytes;
    index->size = size;
    index->rememberedLength = kForgotten;
    if (FindHeaders(index) && HashSections(index)) return true;
    ReleaseIniIndex(index);
    return false;
}

void ReleaseIniIndex(IniIndex* index) {
    std::free(index->sections);
    std::free(index->sectionSlots);
    std::free(index->keys);
    std::free(index->keySlots);
    *index = IniIndex{};
    index->rememberedLength = kForgotten;
}

bool FindIndexedKey(IniIndex* index, const char* section, const char* key, bool* hasValue,
                    IniSpan* value) {
    const uint32_t number = SectionAskedFor(index, section);
    if (number == kNone) return false;
    IniIndexedSection& asked = index->sections[number];
    const IniSpan keyName = IniTrimmedName(key, 0, std::strlen(key));
    if (!asked.keysIndexed && !asked.keysUnindexed) {
        asked.keysIndexed = IndexKeys(index, number);
        asked.keysUnindexed = !asked.keysIndexed;
    }
    if (asked.keysUnindexed) return ScanKeys(*index, asked, key, keyName, hasValue, value);
    const uint32_t hash =
        KeyHash(number, IniNameHash(key + keyName.start, keyName.end - keyName.start));
    size_t slot;
    const uint32_t line = FindKey(*index, number, key, keyName, hash, &slot);
    if (line == kNone) return false;
    *hasValue = index->keys[line].hasValue;
    *value = index->keys[line].value;
    return true;
}
