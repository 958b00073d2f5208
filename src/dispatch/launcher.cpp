// Command building and launch: which section serves, the template and the
// placeholder, the working directory, the show state, the Debug message, the
// start, and the offer to edit the settings after a failed start.
#include "dispatch/launcher.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "dispatch/command_template.h"
#include "dispatch/get_token.h"
#include "dispatch/list_entry.h"
#include "dispatch/program_choice.h"
#include "settings/settings_names.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "messages/message_text.h"
#include "messages/program_notice.h"
#include "text/windows_command_line.h"

namespace {

// The working texts of one launch.
struct Launch {
    char section[kTextBufferSize];
    char list[kTextBufferSize];
    char commandTemplate[kTextBufferSize];
    char commandLine[kCommandLineSize];
};

// The editor's template and file from IniEdit. The file is written again as
// one argument when it holds a space, so a path with spaces reaches the editor
// whole. false when IniEdit is empty (the usage notice has been shown), or
// when the file has no such writing within the list's 1023 bytes: like a list
// entry, it is then reported, never passed on in pieces.
bool PrepareEditor(WindowHandle owner, const char* caption, const char* settingsPath,
                   Launch* launch) {
    char iniEdit[kTextBufferSize];
    ReadProfileText(kSectionProgram, kKeyIniEdit, "", iniEdit, sizeof(iniEdit), settingsPath);
    if (iniEdit[0] == '\0') {
        ShowProgramNotice(owner, caption, kTextUsage);
        return false;
    }
    GetToken(iniEdit, 0, launch->commandTemplate);
    char file[kTextBufferSize];
    GetToken(iniEdit, 1, file);
    launch->list[0] = '\0';
    // No file token: the editor gets no file (not an empty argument).
    if (file[0] != '\0') {
        QuoteResult written = AppendArgument(launch->list, sizeof(launch->list), file);
        if (written != kQuoted) {
            ReportUnfitArgument(owner, caption, file, written);
            return false;
        }
    }
    CopyText(launch->section, sizeof(launch->section), kSectionEditor);
    return true;
}

// The folder the command starts in: ExecPath of the section in use, "$P" the
// folder of the list's last file, read back as the started program reads it
// (without quotes). "" for the folder Pondel started in.
void ReadWorkingDirectory(const char* settingsPath, const Launch& launch, char* directory) {
    ReadProfileText(launch.section, kKeyExecPath, "", directory, kTextBufferSize, settingsPath);
    if (directory[0] == '$' && directory[1] == 'P') {
        LastWindowsArgument(launch.list, directory, kTextBufferSize);
        directory[FileNameStart(directory)] = '\0';
    }
}

// Makes directory current; a folder the system does not enter by its path
// (one past the length the system takes) by its short form.
bool EnterDirectory(const char* directory) {
    if (ChangeCurrentDirectory(directory)) {
        return true;
    }
    char* shortForm = ShortPathName(directory);
    const bool entered = shortForm != nullptr && ChangeCurrentDirectory(shortForm);
    std::free(shortForm);
    return entered;
}

// Every command starts from the folder Pondel started in, whatever an earlier
// one changed to, and then in directory when it is not "". false when it
// cannot (the user has been told: the command is not started, never started
// in another folder).
bool EnterWorkingDirectory(WindowHandle owner, const char* caption, const char* directory,
                           const char* commandLine) {
    const TextPiece command = {commandLine, kSystemText};
    if (!ReturnToStartingDirectory()) {
        ShowTextMessage(owner, caption, kNoticeOk, kTextStartingFolderGone, &command, 1);
        return false;
    }
    if (directory[0] == '\0' || EnterDirectory(directory)) {
        return true;
    }
    const TextPiece pieces[] = {{directory, kSystemText}, command};
    ShowTextMessage(owner, caption, kNoticeOk, kTextFolderNotEntered, pieces, 2);
    return false;
}

// The program's own parts are fixed texts (plain ASCII, the same in every code
// page), so that only the path, the section and the command are outside text.
void ShowDebugMessage(WindowHandle owner, const char* settingsPath, const Launch& launch) {
    const TextPiece pieces[] = {{"Inifile:", kProgramText},   {settingsPath, kSystemText},
                                {". Section:", kProgramText}, {launch.section, kSystemText},
                                {"\r\n", kProgramText},       {launch.commandLine, kSystemText}};
    ShowMessage(owner, pieces, static_cast<int>(std::size(pieces)), "run status", kNoticeOk);
}

bool AskToEditAfterFailure(WindowHandle owner, const char* caption, const char* commandLine) {
    const TextPiece command = {commandLine, kSystemText};
    return ShowTextMessage(owner, caption, kStopOkCancel, kTextStartFailed, &command, 1) ==
           kAnswerOk;
}

}  // namespace

bool ReadFileTemplate(const char* settingsPath, const char* section, char* commandTemplate,
                      size_t size) {
    ReadProfileText(section, kKeyExecProg, "", commandTemplate, size, settingsPath);
    if (commandTemplate[0] != '\0') {
        return false;
    }
    ReadProfileText(kSectionDefault, kKeyExecProg, kDefaultExecProg, commandTemplate, size,
                    settingsPath);
    return true;
}

bool CommandChangesDirectory(const char* settingsPath, const char* sectionInUse) {
    char directory[kTextBufferSize];
    ReadProfileText(sectionInUse, kKeyExecPath, "", directory, sizeof(directory), settingsPath);
    return directory[0] != '\0';
}

namespace {

// LaunchCommand; *started tells whether its command (or the editor) started.
LaunchResult LaunchOnce(WindowHandle owner, const char* programPath, const char* settingsPath,
                        const char* section, const char* list, bool* started) {
    *started = false;
    Launch launch;
    CopyText(launch.section, sizeof(launch.section), section);
    CopyText(launch.list, sizeof(launch.list), list);
    bool defaultTemplate = false;
    if (launch.list[0] == '\0') {
        if (!PrepareEditor(owner, programPath, settingsPath, &launch)) {
            return kLaunchDone;
        }
        // An IniEdit whose first token is empty borrows [Default]'s template.
        defaultTemplate = launch.commandTemplate[0] == '\0';
        if (defaultTemplate) {
            ReadProfileText(kSectionDefault, kKeyExecProg, kDefaultExecProg,
                            launch.commandTemplate, sizeof(launch.commandTemplate), settingsPath);
        }
    } else {
        defaultTemplate = ReadFileTemplate(settingsPath, launch.section, launch.commandTemplate,
                                           sizeof(launch.commandTemplate));
    }
    if (defaultTemplate) {
        CopyText(launch.section, sizeof(launch.section), kSectionDefault);
    }
    BuildCommandLine(launch.commandTemplate, launch.list, launch.commandLine,
                     sizeof(launch.commandLine));
    ObserveCommand(launch.section, launch.commandTemplate, launch.commandLine);
    // Read before the change of directory, which a relative settings path
    // would follow.
    char directory[kTextBufferSize];
    ReadWorkingDirectory(settingsPath, launch, directory);
    const int32_t showState = ReadProfileInt(launch.section, kKeyExecState, -1, settingsPath);
    const bool debug = ReadProfileInt(kSectionProgram, kKeyDebug, 0, settingsPath) != 0;
    if (!EnterWorkingDirectory(owner, programPath, directory, launch.commandLine)) {
        return kLaunchDone;
    }
    if (debug) {
        ShowDebugMessage(owner, settingsPath, launch);
    }
    // After the change of directory: a relative program path is read from
    // the directory the command starts in.
    ProgramChoice choice;
    ChooseProgramToStart(programPath, launch.commandLine,
                         PlaceOfList(launch.commandTemplate, launch.list), &choice);
    ObserveProgramChoice(choice.account, choice.start, showState);
    *started = choice.account.found == kProgramFound && StartProcess(choice.start, showState);
    ReleaseProgramChoice(&choice);
    // Back where Pondel started, before the next arguments are looked at.
    ReturnToStartingDirectory();
    if (*started) {
        return kLaunchDone;
    }
    return AskToEditAfterFailure(owner, programPath, launch.commandLine) ? kLaunchEditSettings
                                                                         : kLaunchDone;
}

}  // namespace

LaunchResult LaunchCommand(WindowHandle owner, const char* programPath, const char* settingsPath,
                           const char* section, const char* list) {
    bool started = false;
    return LaunchOnce(owner, programPath, settingsPath, section, list, &started);
}

bool LaunchWithRetry(WindowHandle owner, const char* programPath, const char* settingsPath,
                     const char* section, const char* list) {
    bool started = false;
    LaunchResult result = LaunchOnce(owner, programPath, settingsPath, section, list, &started);
    const bool firstStarted = started;
    while (result == kLaunchEditSettings) {
        PumpMessages();
        result = LaunchOnce(owner, programPath, settingsPath, "", "", &started);
    }
    PumpMessages();
    return firstStarted;
}
