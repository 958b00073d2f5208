// The sections and keys Pondel reads, by kind of section, for telling the
// names it never asks for.
#ifndef PONDEL_CHECK_FINDINGS_KNOWN_NAMES_H
#define PONDEL_CHECK_FINDINGS_KNOWN_NAMES_H

#include <string>
#include <vector>

enum SectionKind {
    kOutsideSection = 0,  // the lines before the first header
    kProgramSection = 1,  // [Pondel]
    kDefaultSection = 2,  // [Default]
    kEditorSection = 3,   // [IniEdit]
    kPatternSection = 4,  // [PatternN]
    kUnknownSection = 5,
};

// The kind of the section name; *number gets N of [PatternN].
SectionKind SectionKindOf(const std::string& name, int* number);

// N when name is "<prefix>N" as "%d" writes a number from 1 (the prefix in any
// letter case), else 0: "Pattern3" gives 3, "Pattern03" and "Pattern0" 0.
int NumberedName(const std::string& name, const char* prefix);

// true when Pondel reads key in a section of that kind.
bool IsKnownKey(SectionKind kind, const std::string& key);

// The keys Pondel reads in a section of that kind; for a pattern, the mask
// key that key's number would make (MaskStr1 without one).
std::vector<std::string> KnownKeys(SectionKind kind, const std::string& key);

// The sections in which Pondel reads key, in words ("[Pondel]"), "" when none.
std::string WhereKeyIsRead(const std::string& key);

// The known section name nearest to name.
std::string NearestSection(const std::string& name);

#endif
