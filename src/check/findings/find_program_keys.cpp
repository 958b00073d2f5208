// The program section and the integers. FormVisible is read with the default
// -1 and its product with 1000 is formed in 32 bits: a missing key keeps the
// splash up for 49 days, a product that wraps to 0 stops the end timer. An
// integer written otherwise than as a plain decimal number reads as whatever
// the profile read makes of it.
#include <cstdint>
#include <cstdlib>

#include "check/findings/finders.h"
#include "check/findings/known_names.h"
#include "platform/platform.h"
#include "settings/settings_names.h"

namespace {

// A missing key and a key with an empty value both come back as "", so callers that must tell them
// apart ask FindKey as well.
std::string Read(const CheckContext& context, const std::string& section, const char* key) {
    char value[kTextBufferSize];
    ReadProfileText(section.c_str(), key, "", value, sizeof(value), context.settingsPath.c_str());
    return value;
}

// true when text is a decimal number from -2147483648 to 2147483647 with
// nothing around it, *value set to it.
bool PlainInteger(const std::string& text, long long* value) {
    // On an empty string text[0] is the terminating null, so digits stays 0 and the size test
    // below refuses it, as it refuses a lone "-".
    size_t digits = text[0] == '-' ? 1 : 0;
    // At most ten digits keeps strtoll far from overflow. Ten can still be too many: "2147483648"
    // passes here and fails the range test at the end. A leading space or '+' is refused as a
    // non-digit.
    if (text.size() == digits || text.size() - digits > 10 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos) {
        return false;
    }
    *value = std::strtoll(text.c_str(), nullptr, 10);
    return *value >= INT32_MIN && *value <= INT32_MAX;
}

void FindFormVisible(const CheckContext& context, Findings* findings) {
    int line = LineOf(context.lines, kSectionProgram, kKeyFormVisible);
    std::string text = Read(context, kSectionProgram, kKeyFormVisible);
    if (text.empty()) {
        AddFinding(findings, line, kWarning, "form-visible-missing", kSectionProgram,
                   kKeyFormVisible,
                   FindKey(context.lines, kSectionProgram, kKeyFormVisible) != nullptr
                       ? kReasonFormVisibleEmpty
                       : kReasonFormVisibleMissing);
        return;
    }
    int32_t seconds = ReadProfileInt(kSectionProgram, kKeyFormVisible, -1,
                                     context.settingsPath.c_str());
    // Unsigned arithmetic makes the wrap well defined: 4294968 seconds give 4294968000, which
    // wraps to 704.
    uint32_t interval = static_cast<uint32_t>(seconds) * 1000u;
    // A written 0 also gives interval 0, but without wrapping, so it must leave before the next
    // test.
    if (seconds == 0) {
        return;
    }
    // Since 1000 is 8 times 125, the product wraps to 0 for multiples of 2^29, such as 536870912.
    if (interval == 0) {
        AddFinding(findings, line, kError, "form-visible-zero", kSectionProgram, kKeyFormVisible,
                   Wording(kReasonFormVisibleZero, {std::to_string(seconds)}));
    } else if (static_cast<uint64_t>(interval) != static_cast<uint64_t>(seconds) * 1000u) {
        // Negative values land here too: -1 gives 4294966296 in 32 bits, while its sign-extended
        // 64-bit product is far larger.
        AddFinding(findings, line, kWarning, "form-visible-wraps", kSectionProgram,
                   kKeyFormVisible,
                   Wording(kReasonFormVisibleWraps,
                           {std::to_string(seconds), std::to_string(interval)}));
    }
}

void FindEditor(const CheckContext& context, Findings* findings) {
    if (!Read(context, kSectionProgram, kKeyIniEdit).empty()) {
        return;
    }
    AddFinding(findings, LineOf(context.lines, kSectionProgram, kKeyIniEdit), kWarning,
               "empty-iniedit", kSectionProgram, kKeyIniEdit,
               FindKey(context.lines, kSectionProgram, kKeyIniEdit) != nullptr
                   ? kReasonIniEditEmpty
                   : kReasonIniEditMissing);
}

void FindIntegers(const CheckContext& context, Findings* findings) {
    const std::vector<SectionLines>& sections = context.lines.sections;
    // Starting at 0 puts the lines before the first header through the same tests.
    for (size_t s = 0; s < sections.size(); ++s) {
        const SectionLines& section = sections[s];
        const std::string name(NameOf(context.lines, section));
        int number = 0;
        SectionKind kind = SectionKindOf(name, &number);
        // Values are read by section name, so a repeated section would only test the same name
        // again.
        if (section.firstOfName != s) {
            continue;
        }
        for (const char* key : {kKeyFormVisible, kKeyDebug, kKeyExecState, kKeySingleProc,
                                kKeyUseDosName}) {
            // An absent key is skipped here, otherwise the default 0 below would pass for its
            // value.
            if (!IsKnownKey(kind, key) || FirstKeyOf(context.lines, section, key) == nullptr) {
                continue;
            }
            std::string text = Read(context, name, key);
            int32_t value = ReadProfileInt(name.c_str(), key, 0,
                                           context.settingsPath.c_str());
            long long plain = 0;
            // Both conditions are needed: the text must be a plain number and the profile read
            // must agree with it. Text such as "12x" is reported whatever it reads as.
            if (text.empty() || (PlainInteger(text, &plain) && plain == value)) {
                continue;
            }
            AddFinding(findings, LineOf(context.lines, name, key), kWarning,
                       "integer-text", name, key,
                       Wording(kReasonIntegerText, {key, text, std::to_string(value)}));
        }
    }
}

}  // namespace

// FormVisible can get a finding from the first and the last call on one line. Their codes differ,
// so both are kept, in this order.
void FindProgramKeyFaults(const CheckContext& context, Findings* findings) {
    FindFormVisible(context, findings);
    FindEditor(context, findings);
    FindIntegers(context, findings);
}
