// The finders of the settings check, each for one kind of fault. They read
// values with the profile functions, as the run does, and take their lines
// from the line reader.
#ifndef PONDEL_CHECK_FINDINGS_FINDERS_H
#define PONDEL_CHECK_FINDINGS_FINDERS_H

#include <string>

#include "check/findings/findings.h"
#include "check/findings/settings_lines.h"

struct CheckContext {
    std::string settingsPath;
    std::string pondelPath;         // the Pondel whose settings these are
    std::string startingDirectory;  // where the check runs
    std::string bytes;              // the file as it was read
    SettingsLines lines;
    int patternsEnd;                // N of the first [PatternN] without MaskStr1
    bool defaultSettings;           // found as Pondel finds them, not named by the user
};

// The number of the first pattern section without a MaskStr1 (so patterns 1
// to that number less one are used).
int PatternsEnd(const std::string& settingsPath);

// Unknown sections and keys, duplicates, keys before the first section and
// keys without '='.
void FindNameFaults(const CheckContext& context, Findings* findings);

// Gaps in the numbering of patterns and masks, masks that match nothing and
// patterns or masks that earlier patterns always take first.
void FindPatternFaults(const CheckContext& context, Findings* findings);

// Templates (placeholder, program), working directories and show states.
void FindCommandFaults(const CheckContext& context, Findings* findings);

// Lines that are not UTF-8 where the code page is UTF-8 (the UTF-8 programs).
void FindEncodingFaults(const CheckContext& context, Findings* findings);

// Default settings of another user's, which Pondel does not read.
void FindOwnershipFaults(const CheckContext& context, Findings* findings);

// FormVisible, IniEdit, and integer values that read as something else.
void FindProgramKeyFaults(const CheckContext& context, Findings* findings);

#endif
