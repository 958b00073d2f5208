// Settings file location, creation on the user's Yes, and the splash timer.
#include "settings/load_settings.h"

#include <cstdlib>

#include "arguments/argument_table.h"
#include "settings/default_contents.h"
#include "settings/settings_location.h"
#include "settings/settings_names.h"
#include "text/ascii.h"
#include "text/bounded_text.h"
#include "messages/message_text.h"
#include "messages/program_notice.h"

namespace {

const char kSettingsOption[] = "//c";

bool IsSettingsOption(const char* argument) {
    return EqualBytesIgnoringAsciiCase(argument, kSettingsOption, sizeof(kSettingsOption) - 1);
}

void ShowPathTooLong(WindowHandle owner, const char* caption, const char* path) {
    const TextPiece settingsPath = {path, kSystemText};
    ShowTextMessage(owner, caption, kNoticeOk, kTextSettingsPathTooLong, &settingsPath, 1);
}

// Copies path into settingsPath; false when it does not fit (the user has
// been told, settingsPath is empty).
bool UseSettingsPath(WindowHandle owner, const char* caption, const char* path,
                     char* settingsPath) {
    if (CopyText(settingsPath, kTextBufferSize, path)) {
        return true;
    }
    settingsPath[0] = '\0';
    ShowPathTooLong(owner, caption, path);
    return false;
}

// Where the settings path came from.
enum SettingsSource {
    kChosenByOption,        // a "//c" option: the user's own choice
    kDefaultBesideProgram,  // the default place beside the program
    kDefaultInUserFolder,   // the default place in the user's configuration folder
};

// The settings path from the options, else the system's default place for the
// program. false when it cannot be used (the user has been told).
bool LocateSettings(WindowHandle owner, int argc, char** argv, int32_t* argStates,
                    char* settingsPath, SettingsSource* source) {
    *source = kChosenByOption;
    int chosen = 0;
    for (int i = 1; i < argc; ++i) {
        if (IsSettingsOption(argv[i])) {
            chosen = i;
            argStates[i] = asReserved;
        }
    }
    const size_t optionLength = sizeof(kSettingsOption) - 1;
    if (chosen > 0 && argv[chosen][optionLength] != '\0') {
        // The path the code page lost characters of names another file.
        const char* lost = LostArgumentName(chosen);
        if (lost != nullptr) {
            const TextPiece path = {lost + optionLength, kUtf8Text};
            ShowTextMessage(owner, argv[0], kNoticeOk, kTextSettingsPathNotInCodePage, &path, 1);
            return false;
        }
        return UseSettingsPath(owner, argv[0], argv[chosen] + optionLength, settingsPath);
    }
    SettingsLocation location = kSettingsBesideProgram;
    char* place = DefaultSettingsPath(argv[0], &location);
    if (place == nullptr) {
        ShowTextMessage(owner, argv[0], kNoticeOk, kTextNoMemory);
        return false;
    }
    bool used = UseSettingsPath(owner, argv[0], place, settingsPath);
    std::free(place);
    *source = location == kSettingsInUserConfiguration ? kDefaultInUserFolder
                                                       : kDefaultBesideProgram;
    return used;
}

// The default settings decide what runs only when they are the user's or
// root's (SettingsBelongToTheUser); otherwise the user is told why they are
// not used. A "//c" file is always used.
bool SettingsMayBeUsed(WindowHandle owner, const char* caption, const char* settingsPath,
                       SettingsSource source) {
    if (source == kChosenByOption || SettingsBelongToTheUser(settingsPath)) {
        return true;
    }
    const TextPiece path = {settingsPath, kSystemText};
    ShowTextMessage(owner, caption, kNoticeOk, kTextSettingsOfAnotherUser, &path, 1);
    return false;
}

// The profile service reads the file, or finds none there to read: else the
// user is told why it cannot (a file that cannot be read is no missing file
// to create).
bool SettingsReadable(WindowHandle owner, const char* caption, const char* settingsPath) {
    const ProfileAccess access = GetProfileAccess(settingsPath);
    if (access == kProfileReadable) {
        return true;
    }
    const TextPiece path = {settingsPath, kSystemText};
    ShowTextMessage(owner, caption, kNoticeOk,
                    access == kProfilePathTooLong ? kTextSettingsPathPastLimit
                                                  : kTextSettingsUnreadable,
                    &path, 1);
    return false;
}

bool SettingsFilePresent(const char* settingsPath) {
    char firstMask[kTextBufferSize];
    ReadProfileText(kFirstPatternSection, kKeyFirstMask, "", firstMask, sizeof(firstMask),
                    settingsPath);
    return firstMask[0] != '\0';
}

bool UserWantsNewSettings(WindowHandle owner, const char* caption, const char* settingsPath) {
    const TextPiece path = {settingsPath, kSystemText};
    return ShowTextMessage(owner, caption, kQuestionYesNo, kTextCreateQuestion, &path, 1) ==
           kAnswerYes;
}

}  // namespace

int LoadSettings(WindowHandle owner, int argc, char** argv, int32_t* argStates,
                 char* settingsPath) {
    settingsPath[0] = '\0';
    SettingsSource source = kChosenByOption;
    if (!LocateSettings(owner, argc, argv, argStates, settingsPath, &source) ||
        !SettingsMayBeUsed(owner, argv[0], settingsPath, source) ||
        !SettingsReadable(owner, argv[0], settingsPath)) {
        return 0;
    }
    if (!SettingsFilePresent(settingsPath)) {
        if (!UserWantsNewSettings(owner, argv[0], settingsPath)) {
            return 0;
        }
        const bool folderThere =
            source != kDefaultInUserFolder || PrepareSettingsFolder(settingsPath);
        // Asked again: another user may have made the folder meanwhile.
        if (!SettingsMayBeUsed(owner, argv[0], settingsPath, source)) {
            return 0;
        }
        // Written only when every write says so and the file now reads as
        // there: a system may report a write done that made no file.
        if (!folderThere || !WriteDefaultContents(settingsPath) ||
            !SettingsFilePresent(settingsPath)) {
            const TextPiece path = {settingsPath, kSystemText};
            ShowTextMessage(owner, argv[0], kNoticeOk, kTextSettingsNotWritten, &path, 1);
            return 0;
        }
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
