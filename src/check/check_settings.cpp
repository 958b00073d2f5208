// The check mode runs every finder on one reading of the lines and reports
// the findings in line order.
#include "check/check_settings.h"

#include "check/check_system.h"
#include "check/finders.h"
#include "check/findings_output.h"

int CheckSettings(const std::string& settingsPath, const std::string& bytes,
                  const std::string& pondelPath, int json, std::string* out) {
    CheckContext context;
    context.settingsPath = settingsPath;
    context.pondelPath = pondelPath;
    context.startingDirectory = StartingDirectory();
    ReadSettingsLines(bytes, &context.lines);
    context.patternsEnd = PatternsEnd(settingsPath);

    Findings findings;
    FindNameFaults(context, &findings);
    FindPatternFaults(context, &findings);
    FindCommandFaults(context, &findings);
    FindProgramKeyFaults(context, &findings);
    SortFindings(&findings);
    if (json) {
        WriteFindingsJson(settingsPath, findings, out);
    } else {
        WriteFindingsText(settingsPath, findings, out);
    }
    return FindingsStatus(findings);
}
