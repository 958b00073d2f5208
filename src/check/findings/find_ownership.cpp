// Whose settings these are. Pondel reads its default settings (beside it, or
// in the user's configuration folder) only when the file and its folder are
// the user's or root's, since they choose what it starts; a file named with
// //c is always read.
#include "check/findings/finders.h"
#include "settings/settings_location.h"

void FindOwnershipFaults(const CheckContext& context, Findings* findings) {
    if (!context.defaultSettings || SettingsBelongToTheUser(context.settingsPath.c_str())) {
        return;
    }
    AddFinding(findings, 0, kError, "settings-of-another-user", "", "",
               kReasonSettingsOfAnotherUser);
}
