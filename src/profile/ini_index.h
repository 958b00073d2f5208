// An index of a file's bytes for repeated lookups: the sections that count,
// found by hashing instead of a walk over the whole file, and the keys of
// each section, indexed the first time the section is asked for. It holds
// exactly what FindIniKey would find (ini_file.h tells the rules): the first
// section of a name, the lines before the first header as the section with
// the empty name, and in each section the first line of a key, with or
// without '=' (a line without one shadows the later lines of its key). The
// index points into the bytes it was built from, which must outlive it and
// stay as they are. Its names compare by the lead-byte test in force when it
// was built.
#ifndef PONDEL_PROFILE_INI_INDEX_H
#define PONDEL_PROFILE_INI_INDEX_H

#include <cstddef>
#include <cstdint>

#include "profile/ini_file.h"

struct IniIndexedSection;
struct IniIndexedKey;

// Reads come in runs on one section: the last section asked for is
// remembered by the text it was asked by.
constexpr size_t kIniRememberedSectionSize = 64;

struct IniIndex {
    const char* bytes;
    size_t size;
    IniIndexedSection* sections;  // every header in order; [0]: the lines before the first
    uint32_t sectionCount;
    uint32_t* sectionSlots;  // hash slots of the sections that count: number + 1, 0 free
    size_t sectionSlotMask;
    IniIndexedKey* keys;  // the keys of the sections indexed so far
    uint32_t keyCount;
    uint32_t keyCapacity;
    uint32_t* keySlots;           // hash slots: a key's number + 1, 0 when free
    size_t keySlotMask;
    char rememberedSection[kIniRememberedSectionSize];
    size_t rememberedLength;      // > kIniRememberedSectionSize: none remembered
    uint32_t rememberedNumber;    // its section's number, or none
};

// Builds the index of the file's sections. false when memory runs out
// (index then holds nothing to release).
bool BuildIniIndex(const char* bytes, size_t size, IniIndex* index);

void ReleaseIniIndex(IniIndex* index);

// As FindIniKey: true when the section has a line of the key, whose value (when
// *hasValue) is *value; false when the section or the key is missing. The
// names are trimmed of white space first. A section whose keys find no
// memory for their index is searched line by line instead.
bool FindIndexedKey(IniIndex* index, const char* section, const char* key, bool* hasValue,
                    IniSpan* value);

#endif
