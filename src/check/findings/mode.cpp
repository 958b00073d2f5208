// The check mode runs every finder on one reading of the lines and reports
// the findings in line order.
#include "check/findings/mode.h"

#include <utility>

#include "check/check_system.h"
#include "check/findings/finders.h"
#include "check/findings/output.h"

int CheckSettings(const std::string& settingsPath, bool defaultSettings, std::string bytes,
                  const std::string& pondelPath, bool json, OutputStream* out) {
    // The findings are declared outside the block because they are written after the context, with
    // its bytes and lines, has been released.
    Findings findings;
    {
        CheckContext context;
        context.settingsPath = settingsPath;
        context.defaultSettings = defaultSettings;
        context.pondelPath = pondelPath;
        context.startingDirectory = StartingDirectory();
        // The bytes must be in their final place before they are read: the lines keep a pointer
        // into them, not a copy.
        context.bytes = std::move(bytes);
        ReadSettingsLines(context.bytes, &context.lines);
        context.patternsEnd = PatternsEnd(settingsPath);
        // The finders add to one list in turn; line order is made when the findings are written.
        FindOwnershipFaults(context, &findings);
        FindNameFaults(context, &findings);
        FindPatternFaults(context, &findings);
        FindCommandFaults(context, &findings);
        FindProgramKeyFaults(context, &findings);
        FindEncodingFaults(context, &findings);
    }
    if (json) {
        WriteFindingsJson(settingsPath, findings, out);
    } else {
        WriteFindingsText(settingsPath, findings, out);
    }
    return FindingsStatus(findings);
}
