// Known names: the section and key names of settings_names.h, with the
// numbered ones made by "Pattern%d" and "MaskStr%d".
#include "check/findings/known_names.h"

#include <climits>

#include "check/findings/nearest_name.h"
#include "check/findings/settings_lines.h"
#include "settings/settings_names.h"

namespace {

const char kPatternPrefix[] = "Pattern";
const char kMaskPrefix[] = "MaskStr";

// The lists are static, so the returned reference stays valid. They hold fixed names only: the
// numbered mask keys are added by IsKnownKey and KnownKeys.
const std::vector<std::string>& KeysOf(SectionKind kind) {
    static const std::vector<std::string> kProgram = {kKeyVersion, kKeyInformation, kKeyIniEdit,
                                                      kKeyFormVisible, kKeyDebug};
    static const std::vector<std::string> kCommand = {kKeyExecProg, kKeyExecState, kKeyExecPath,
                                                      kKeySingleProc, kKeyUseDosName};
    static const std::vector<std::string> kEditor = {kKeyExecState, kKeyExecPath};
    static const std::vector<std::string> kOutside = {kKeyExecProg, kKeyExecState, kKeyExecPath};
    static const std::vector<std::string> kNone;
    switch (kind) {
        case kProgramSection:
            return kProgram;
        case kDefaultSection:
        case kPatternSection:
            return kCommand;
        case kEditorSection:
            return kEditor;
        case kOutsideSection:
            return kOutside;
        default:
            return kNone;
    }
}

// The digits a name ends with, "" when none.
std::string TrailingDigits(const std::string& name) {
    size_t at = name.size();
    while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') {
        --at;
    }
    return name.substr(at);
}

// "<prefix>N" for the number a misspelt name ends with (1 without one).
std::string NumberedCandidate(const char* prefix, const std::string& name) {
    std::string digits = TrailingDigits(name);
    size_t first = digits.find_first_not_of('0');
    // Leading zeros go, as NumberedName would refuse them: "Patern03" becomes "Pattern3", and
    // "Patern00", all zeros, becomes "Pattern1".
    digits = first == std::string::npos ? "1" : digits.substr(first);
    return prefix + digits;
}

}  // namespace

int NumberedName(const std::string& name, const char* prefix) {
    std::string wanted = prefix;
    // At least one character must follow the prefix, so digits[0] below exists; "Pattern" alone
    // gives 0.
    if (name.size() <= wanted.size() || !SameName(name.substr(0, wanted.size()), wanted)) {
        return 0;
    }
    std::string digits = name.substr(wanted.size());
    // A first digit from 1 to 9 leaves one spelling for each number, and ten digits at most cannot
    // overflow the long long sum.
    if (digits[0] < '1' || digits[0] > '9' || digits.size() > 10) {
        return 0;
    }
    long long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    // Ten digits may exceed an int: 2147483647 is kept, 2147483648 gives 0 and so counts as no
    // numbered name.
    return number <= INT_MAX ? static_cast<int>(number) : 0;
}

SectionKind SectionKindOf(const std::string& name, int* number) {
    *number = 0;
    if (name.empty()) {
        return kOutsideSection;
    }
    if (SameName(name, kSectionProgram)) {
        return kProgramSection;
    }
    if (SameName(name, kSectionDefault)) {
        return kDefaultSection;
    }
    if (SameName(name, kSectionEditor)) {
        return kEditorSection;
    }
    *number = NumberedName(name, kPatternPrefix);
    // *number doubles as the test: "Pattern0" leaves it 0 and is an unknown section, and for kinds
    // other than a pattern it stays 0.
    return *number > 0 ? kPatternSection : kUnknownSection;
}

bool IsKnownKey(SectionKind kind, const std::string& key) {
    // Mask keys count in pattern sections alone; in [Default], "MaskStr2" falls through to the
    // fixed list and is not found.
    if (kind == kPatternSection && NumberedName(key, kMaskPrefix) > 0) {
        return true;
    }
    for (const std::string& known : KeysOf(kind)) {
        if (SameName(known, key)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> KnownKeys(SectionKind kind, const std::string& key) {
    // This is a copy, because the list behind KeysOf is shared and the mask name added below
    // depends on key.
    std::vector<std::string> keys = KeysOf(kind);
    if (kind == kPatternSection) {
        // The number of the misspelt key is kept, so "MaskSt2" brings "MaskStr2" into the choice.
        keys.push_back(NumberedCandidate(kMaskPrefix, key));
    }
    return keys;
}

std::string WhereKeyIsRead(const std::string& key) {
    if (NumberedName(key, kMaskPrefix) > 0) {
        return "[PatternN]";
    }
    std::string where;
    // The two arrays run in parallel and the loop counts to 4, so a new kind needs a change in all
    // three places. UseDosName, for instance, gives "[Default], [PatternN]".
    const SectionKind kinds[] = {kProgramSection, kDefaultSection, kPatternSection, kEditorSection};
    const char* const names[] = {"[Pondel]", "[Default]", "[PatternN]", "[IniEdit]"};
    for (size_t i = 0; i < 4; ++i) {
        if (IsKnownKey(kinds[i], key)) {
            where += (where.empty() ? "" : ", ") + std::string(names[i]);
        }
    }
    return where;
}

std::string NearestSection(const std::string& name) {
    // The pattern candidate carries the number of name itself, so "Patern4" is compared with
    // "Pattern4" and a wrong number adds nothing to the distance.
    return NearestName(name, {kSectionProgram, kSectionDefault, kSectionEditor,
                              NumberedCandidate(kPatternPrefix, name)});
}
