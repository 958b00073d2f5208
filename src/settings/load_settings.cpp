// Settings file location, creation on the user's Yes, and the splash timer.
#include "settings/load_settings.h"

#include <cstdlib>
#include <cstring>

#include "settings/default_contents.h"
#include "settings/replace_extension.h"
#include "settings/settings_names.h"
#include "text/bounded_text.h"
#include "text/fixed_texts.h"
#include "text/program_notice.h"

namespace {

const char kSettingsOption[] = "//c";
const char kSettingsExtension[] = "ini";

bool IsSettingsOption(const char* argument) {
    for (int i = 0; i < 3; ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kSettingsOption[i]) {
            return false;
        }
    }
    return true;
}

void ShowPathTooLong(WindowHandle owner, const char* caption, const char* path) {
    const TextPiece pieces[] = {{kTextSettingsPathTooLong, kProgramText}, {path, kSystemText}};
    ShowMessage(owner, pieces, 2, caption, kNoticeOk);
}

// The program's path with the extension "ini". The extension is replaced in
// a copy as long as the program's path, which may pass 1023 bytes where the
// settings path does not; without memory for the copy the path counts as too
// long.
bool CopyDefaultLocation(const char* program, char* settingsPath) {
    const size_t size = std::strlen(program) + 2;  // and the dot ReplaceExtension may add
    char* stem = static_cast<char*>(std::malloc(size));
    bool fits = stem != nullptr && CopyText(stem, size, program) && ReplaceExtension(stem, size) &&
                CopyText(settingsPath, kTextBufferSize, stem) &&
                AppendText(settingsPath, kTextBufferSize, kSettingsExtension);
    std::free(stem);
    return fits;
}

// The settings path from the options, else beside the program. false when the
// chosen path does not fit in settingsPath (the user has been told).
bool LocateSettings(WindowHandle owner, int argc, char** argv, int32_t* argStates,
                    char* settingsPath) {
    const char* chosen = "";
    for (int i = 1; i < argc; ++i) {
        if (IsSettingsOption(argv[i])) {
            chosen = argv[i] + 3;
            argStates[i] = 1;  // asReserved: never a file
        }
    }
    if (chosen[0] != '\0') {
        if (CopyText(settingsPath, kTextBufferSize, chosen)) {
            return true;
        }
        ShowPathTooLong(owner, argv[0], chosen);
        return false;
    }
    if (CopyDefaultLocation(argv[0], settingsPath)) {
        return true;
    }
    settingsPath[0] = '\0';
    ShowPathTooLong(owner, argv[0], argv[0]);
    return false;
}

bool SettingsFilePresent(const char* settingsPath) {
    char firstMask[kTextBufferSize];
    ReadProfileText(kFirstPatternSection, kKeyFirstMask, "", firstMask, sizeof(firstMask),
                    settingsPath);
    return firstMask[0] != '\0';
}

bool UserWantsNewSettings(WindowHandle owner, const char* caption, const char* settingsPath) {
    const TextPiece pieces[] = {
        {kTextCreateQuestionBefore, kProgramText}, {settingsPath, kSystemText}, {kTextCreateQuestionAfter, kProgramText}};
    return ShowMessage(owner, pieces, 3, caption, kQuestionYesNo) == kAnswerYes;
}

}  // namespace

int LoadSettings(WindowHandle owner, int argc, char** argv, int32_t* argStates,
                 char* settingsPath) {
    settingsPath[0] = '\0';
    if (!LocateSettings(owner, argc, argv, argStates, settingsPath)) {
        return 0;
    }
    if (!SettingsFilePresent(settingsPath)) {
        if (!UserWantsNewSettings(owner, argv[0], settingsPath)) {
            return 0;
        }
        // A file that cannot be written still gets the notice; the run goes on
        // and every later read gives its default.
        WriteDefaultContents(settingsPath);
        ShowProgramNotice(owner, argv[0], kTextDefaultsWritten);
    }
    int32_t formVisible = ReadProfileInt(kSectionProgram, kKeyFormVisible, -1, settingsPath);
    if (formVisible != 0) {
        // Formed in 32 bits and taken as unsigned: a missing key (-1) gives
        // 4294966296 ms, a splash that stays until it is closed.
        SetEndTimerInterval(static_cast<uint32_t>(formVisible) * 1000u);
        ShowMainForm();
    }
    return 1;
}
