// The index of a file's sections and keys: two open-addressing hash tables
// (sections by name; keys by section and name), made with the engine's own
// line reader and name rules, so that a lookup gives what FindIniKey gives.
// A header is looked for only where a '[' is the first byte of its line that
// is no white space, and memchr finds the '['; a search for one section
// passes over every other by the first bytes of its name. So finding a
// section in a large file costs little more than one pass of memchr, and
// keeping it costs a few bytes. The keys of a section are read the first time
// it is asked for; those of a short one are not kept, but read again.
#include "profile/ini_index.h"

#include <cstdlib>
#include <cstring>

#include "text/ascii.h"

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
// A section of at most this many bytes is read line by line for a key, which
// costs about what a lookup does, and its keys take no room.
const size_t kMostScannedBody = 512;
const uint32_t kNone = UINT32_MAX;
// A section found that finds no memory in the index.
const uint32_t kUnkept = kNone - 1;

// White space within a line.
bool IsInlineSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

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

// Makes the hash table of the sections anew, with room for `count`: the
// first section of each name counts. false when memory runs out.
bool HashSections(IniIndex* index, size_t count) {
    const size_t slots = SlotCount(count);
    uint32_t* sectionSlots =
        slots > 0 ? static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t))) : nullptr;
    if (sectionSlots == nullptr) return false;
    std::free(index->sectionSlots);
    index->sectionSlots = sectionSlots;
    index->sectionSlotMask = slots - 1;
    for (uint32_t number = 0; number < index->sectionCount; ++number) {
        const IniIndexedSection& section = index->sections[number];
        size_t slot;
        if (FindSection(*index, index->bytes, section.name, section.hash, &slot) == kNone) {
            index->sectionSlots[slot] = number + 1;
        }
    }
    return true;
}

// Adds the section after the others. false when memory runs out.
bool AppendSection(IniIndex* index, const IniIndexedSection& section) {
    if (index->sectionCount == index->sectionCapacity) {
        if (index->sectionCapacity >= kNone / 4) return false;
        const uint32_t capacity = index->sectionCapacity > 0 ? index->sectionCapacity * 2 : 16;
        void* grown = std::realloc(index->sections, capacity * sizeof(IniIndexedSection));
        if (grown == nullptr) return false;
        index->sections = static_cast<IniIndexedSection*>(grown);
        index->sectionCapacity = capacity;
    }
    index->sections[index->sectionCount++] = section;
    return true;
}

// Where the line that holds `at` begins, if only white space comes before
// `at` on it; size when something else does.
size_t LineStartBefore(const char* bytes, size_t first, size_t at, size_t size) {
    size_t start = at;
    while (start > first && IsInlineSpace(bytes[start - 1])) --start;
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

// false when the header whose '[' is at `bracket` cannot be named `asked`:
// the first bytes of its name differ from the asked name's by more than the
// letter case of ASCII letters, as no name the same as the asked one does.
bool MayBeNamed(const char* bytes, size_t size, size_t bracket, const char* asked,
                IniSpan askedName) {
    size_t at = bracket + 1;
    while (at < size && IsInlineSpace(bytes[at])) ++at;
    const size_t length = askedName.end - askedName.start;
    return size - at >= length &&
           EqualBytesIgnoringAsciiCase(bytes + at, asked + askedName.start, length);
}

// The first header line at or after `at` (a line's start, or a byte after a
// '[' that begins no header): its line into *line and where the line begins
// into *start. When asked is not null, the first header of that name only.
// A header's '[' is the first byte of its line that is no white space: no
// white space byte, line end or '[' is the second byte of a double-byte
// character, so the test does not depend on the lead bytes. false when there
// is none.
bool NextHeader(const IniIndex& index, size_t at, const char* asked, IniSpan askedName,
                size_t* start, IniLine* line) {
    const char* bytes = index.bytes;
    const size_t size = index.size;
    const size_t first = IniFirstLine(bytes, size);
    while (at < size) {
        const void* found = std::memchr(bytes + at, '[', size - at);
        if (found == nullptr) return false;
        const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - bytes);
        at = bracket + 1;
        if (asked != nullptr && !MayBeNamed(bytes, size, bracket, asked, askedName)) continue;
        const size_t lineStart = LineStartBefore(bytes, first, bracket, size);
        if (lineStart == size || !ReadHeader(bytes, size, lineStart, bracket, line)) continue;
        if (asked == nullptr || NameIs(bytes, line->name, asked, askedName)) {
            *start = lineStart;
            return true;
        }
        at = line->next;
    }
    return false;
}

// The section whose header line is `line` (or, when line is null, the lines
// before the first header, from `from`): its body runs to the next header.
IniIndexedSection SectionFrom(const IniIndex& index, const IniLine* line, size_t from) {
    const size_t bodyStart = line != nullptr ? line->next : from;
    size_t nextStart = index.size;
    IniLine next;
    NextHeader(index, bodyStart, nullptr, IniSpan{0, 0}, &nextStart, &next);
    const IniSpan name = line != nullptr ? line->name : IniSpan{from, from};
    return IniIndexedSection{name,  IniNameHash(index.bytes + name.start, name.end - name.start),
                             false, false,
                             bodyStart, nextStart};
}

// Every header, in order, each ending the body of the one before, and the
// hash table of those that count: the index is whole.
bool IndexWhole(IniIndex* index) {
    const size_t first = IniFirstLine(index->bytes, index->size);
    const IniIndexedSection beforeHeaders = {
        {first, first}, IniNameHash(index->bytes, 0), false, false, first, index->size};
    if (!AppendSection(index, beforeHeaders)) return false;
    size_t at = first;
    size_t start;
    IniLine line;
    while (NextHeader(*index, at, nullptr, IniSpan{0, 0}, &start, &line)) {
        index->sections[index->sectionCount - 1].bodyEnd = start;
        const IniIndexedSection header = {
            line.name,
            IniNameHash(index->bytes + line.name.start, line.name.end - line.name.start),
            false,
            false,
            line.next,
            index->size};
        if (!AppendSection(index, header)) return false;
        at = line.next;
    }
    return HashSections(index, index->sectionCount);
}

// Forgets every section and key: their numbers are about to change.
void ForgetSections(IniIndex* index) {
    std::free(index->sections);
    std::free(index->sectionSlots);
    std::free(index->keys);
    std::free(index->keySlots);
    index->sections = nullptr;
    index->sectionSlots = nullptr;
    index->sectionSlotMask = 0;
    index->sectionCount = 0;
    index->sectionCapacity = 0;
    index->keys = nullptr;
    index->keySlots = nullptr;
    index->keySlotMask = 0;
    index->keyCount = 0;
    index->keyCapacity = 0;
    index->rememberedLength = kForgotten;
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
    const IniIndexedSection section = index->sections[number];
    IniLine line;
    for (size_t at = section.bodyStart;
         at < section.bodyEnd && ReadIniLine(index->bytes, index->size, at, &line);
         at = line.next) {
        if (line.kind != kIniKey) continue;
        if (!MakeRoomForKeys(index, 1)) return false;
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

// The number of the section that counts for the name, found now if it is
// not in the index yet (and kept there), or kNone when there is none. A
// section found that finds no memory in the index is put in *unkept, with the
// number kUnkept.
uint32_t FindSectionNamed(IniIndex* index, const char* section, IniSpan name,
                          IniIndexedSection* unkept) {
    const uint32_t hash = IniNameHash(section + name.start, name.end - name.start);
    size_t slot;
    if (index->sectionSlots != nullptr) {
        const uint32_t known = FindSection(*index, section, name, hash, &slot);
        if (known != kNone || index->whole) return known;
    }
    if (!index->wholeFailed && index->searched >= 2 * index->size) {
        ForgetSections(index);
        index->whole = IndexWhole(index);
        if (index->whole) return FindSection(*index, section, name, hash, &slot);
        ForgetSections(index);
        index->wholeFailed = true;
    }
    const size_t first = IniFirstLine(index->bytes, index->size);
    IniLine line;
    size_t start;
    // The lines before the first header are the section with the empty name.
    const bool beforeHeaders = name.start == name.end;
    if (!beforeHeaders && !NextHeader(*index, first, section, name, &start, &line)) {
        index->searched += index->size - first;
        return kNone;
    }
    *unkept = SectionFrom(*index, beforeHeaders ? nullptr : &line, first);
    index->searched += unkept->bodyEnd - first;
    if (!AppendSection(index, *unkept)) return kUnkept;
    if (index->sectionSlots == nullptr ||
        static_cast<size_t>(index->sectionCount) * 2 > index->sectionSlotMask + 1) {
        if (HashSections(index, index->sectionCount * 2)) return index->sectionCount - 1;
        --index->sectionCount;
        return kUnkept;
    }
    FindSection(*index, section, name, hash, &slot);
    index->sectionSlots[slot] = index->sectionCount;
    return index->sectionCount - 1;
}

// The number of the section that counts for the name asked by, as
// FindSectionNamed tells.
uint32_t SectionAskedFor(IniIndex* index, const char* section, IniIndexedSection* unkept) {
    const size_t length = std::strlen(section);
    if (length == index->rememberedLength &&
        std::memcmp(section, index->rememberedSection, length) == 0) {
        return index->rememberedNumber;
    }
    const uint32_t found =
        FindSectionNamed(index, section, IniTrimmedName(section, 0, length), unkept);
    if (length < kIniRememberedSectionSize && found != kUnkept) {
        std::memcpy(index->rememberedSection, section, length);
        index->rememberedLength = length;
        index->rememberedNumber = found;
    }
    return found;
}

}  // namespace

void StartIniIndex(const char* bytes, size_t size, IniIndex* index) {
    *index = IniIndex{};
    index->bytes = bytes;
    index->size = size;
    index->rememberedLength = kForgotten;
}

void ReleaseIniIndex(IniIndex* index) {
    ForgetSections(index);
    *index = IniIndex{};
    index->rememberedLength = kForgotten;
}

bool FindIndexedKey(IniIndex* index, const char* section, const char* key, bool* hasValue,
                    IniSpan* value) {
    IniIndexedSection unkept;
    const uint32_t number = SectionAskedFor(index, section, &unkept);
    if (number == kNone) return false;
    const IniSpan keyName = IniTrimmedName(key, 0, std::strlen(key));
    if (number == kUnkept) return ScanKeys(*index, unkept, key, keyName, hasValue, value);
    IniIndexedSection& asked = index->sections[number];
    if (!asked.keysIndexed && !asked.keysUnindexed) {
        asked.keysIndexed =
            asked.bodyEnd - asked.bodyStart > kMostScannedBody && IndexKeys(index, number);
        asked.keysUnindexed = !asked.keysIndexed;
    }
    if (asked.keysUnindexed) return ScanKeys(*index, asked, key, keyName, hasValue, value);
    // No section asked for so far has a key.
    if (index->keySlots == nullptr) return false;
    const uint32_t hash =
        KeyHash(number, IniNameHash(key + keyName.start, keyName.end - keyName.start));
    size_t slot;
    const uint32_t line = FindKey(*index, number, key, keyName, hash, &slot);
    if (line == kNone) return false;
    *hasValue = index->keys[line].hasValue;
    *value = index->keys[line].value;
    return true;
}
