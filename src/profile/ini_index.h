// An index of a file's bytes for repeated lookups, built as the questions
// come: a section is found by one search of the file for its header, then
// kept, with the keys of the section, indexed the first time it is asked for
// (a short section's keys are read again instead, as cheap as a lookup and
// taking no room); a run asks for a few sections of many, and a large file is not read whole
// for them. Once the searches have passed over the file twice, its headers
// are indexed whole, so that many questions cost no more than that. It holds
// exactly what FindIniKey would find (ini_file.h tells the rules): the first
// section of a name, the lines before the first header as the section with
// the empty name, and in each section the first line of a key, with or
// without '=' (a line without one shadows the later lines of its key). The
// index points into the bytes it was started on, which must outlive it and
// stay as they are. Its names compare by the lead-byte test in force when
// they are asked for, which must not change while it lives.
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
    IniIndexedSection* sections;  // those found so far, or every header in order
    uint32_t sectionCount;
    uint32_t sectionCapacity;
    uint32_t* sectionSlots;  // hash slots of the sections that count: number + 1, 0 free
    size_t sectionSlotMask;
    bool whole;              // every header is in sections
    bool wholeFailed;        // the whole index found no memory: the searches go on
    size_t searched;         // bytes passed by the searches for a header
    IniIndexedKey* keys;     // the keys of the sections indexed so far
    uint32_t keyCount;
    uint32_t keyCapacity;
    uint32_t* keySlots;      // hash slots: a key's number + 1, 0 when free
    size_t keySlotMask;
    char rememberedSection[kIniRememberedSectionSize];
    size_t rememberedLength;    // > kIniRememberedSectionSize: none remembered
    uint32_t rememberedNumber;  // its section's number, or none
};

// Starts the index of the file's bytes; it takes memory as questions come.
void StartIniIndex(const char* bytes, size_t size, IniIndex* index);

void ReleaseIniIndex(IniIndex* index);

// As FindIniKey: true when the section has a line of the key, whose value (when
// *hasValue) is *value; false when the section or the key is missing. The
// names are trimmed of white space first. A section or keys that find no
// memory for their index are searched line by line instead.
bool FindIndexedKey(IniIndex* index, const char* section, const char* key, bool* hasValue,
                    IniSpan* value);

#endif
