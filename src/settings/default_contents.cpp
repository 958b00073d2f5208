// The fifteen rows of a new settings file, written in the order a reader of
// the file expects to find them: program section, [Default], [Pattern1].
#include "settings/default_contents.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/fixed_texts.h"

namespace {

struct DefaultRow {
    const char* section;
    const char* key;
    const char* value;  // null: the editor command made from the settings path
};

const DefaultRow kDefaultRows[] = {
    {kSectionProgram, kKeyVersion, kSettingsVersion},
    {kSectionProgram, kKeyInformation, kCopyrightLine},
    {kSectionProgram, kKeyIniEdit, nullptr},
    {kSectionProgram, kKeyFormVisible, "3"},
    {kSectionDefault, kKeyExecProg, kDefaultExecProg},
    {kSectionDefault, kKeyExecState, "-1"},
    {kSectionDefault, kKeyExecPath, ""},
    {kSectionDefault, kKeySingleProc, "0"},
    {kSectionDefault, kKeyUseDosName, "0"},
    {kFirstPatternSection, kKeyFirstMask, "*.*"},
    {kFirstPatternSection, kKeyExecProg, kDefaultExecProg},
    {kFirstPatternSection, kKeyExecState, "-1"},
    {kFirstPatternSection, kKeyExecPath, ""},
    {kFirstPatternSection, kKeySingleProc, "0"},
    {kFirstPatternSection, kKeyUseDosName, "0"},
};

const char kEditorProgram[] = "notepad.exe \"";

}  // namespace

bool WriteDefaultContents(const char* settingsPath) {
    // notepad.exe "<settings path>", sized for the whole path.
    size_t pathLength = std::strlen(settingsPath);
    size_t editorSize = sizeof(kEditorProgram) + pathLength + 1;
    char* editorCommand = static_cast<char*>(std::malloc(editorSize));
    if (editorCommand == nullptr) {
        return false;
    }
    std::memcpy(editorCommand, kEditorProgram, sizeof(kEditorProgram) - 1);
    std::memcpy(editorCommand + sizeof(kEditorProgram) - 1, settingsPath, pathLength);
    std::memcpy(editorCommand + sizeof(kEditorProgram) - 1 + pathLength, "\"", 2);

    bool allWritten = true;
    for (const DefaultRow& row : kDefaultRows) {
        const char* value = row.value != nullptr ? row.value : editorCommand;
        if (!WriteProfileText(row.section, row.key, value, settingsPath)) {
            allWritten = false;
        }
    }
    std::free(editorCommand);
    return allWritten;
}
