// The run driver: the program's work from the argument table to the end of
// the dispatch, in the fixed order settings, pattern stage, default stage.
#include "dispatch/run_driver.h"

#include "arguments/argument_table.h"
#include "dispatch/argument_names.h"
#include "dispatch/stages.h"
#include "dispatch/started_environment.h"
#include "messages/message_text.h"
#include "platform/platform.h"
#include "settings/load_settings.h"
#include "settings/settings_names.h"
#include "text/fixed_texts.h"

volatile int32_t DispatchBusy = 1;

namespace {

// The run itself, up to its outcome; RunDriver clears DispatchBusy after it,
// whichever way it ended.
RunOutcome Dispatch(WindowHandle owner, int argc, char** argv) {
    // The UTF-8 program on a system that ignored its manifest would see every
    // name through another code page, with its texts in UTF-8: it does nothing.
    if (kFixedTextCodePage == kUtf8CodePage && !CodePageIsUtf8()) {
        ShowTextMessage(owner, argv[0], kNoticeOk, kTextNeedsUtf8CodePage);
        return kRunIncomplete;
    }
    // A Pondel that a start of a Pondel led back to (the settings' command, or
    // an opener whose default is Pondel) would start the same again, without
    // end.
    if (StartedByPondel()) {
        ShowTextMessage(owner, argv[0], kNoticeOk, kTextStartedByPondel);
        return kRunIncomplete;
    }
    // A path the code page lost characters of names another folder, with
    // settings and programs of its own.
    const char* lostOwnPath = LostArgumentName(0);
    if (lostOwnPath != nullptr) {
        const TextPiece path = {lostOwnPath, kUtf8Text};
        ShowTextMessage(owner, argv[0], kNoticeOk, kTextProgramPathNotInCodePage, &path, 1);
        return kRunIncomplete;
    }
    int32_t* argStates = AllocateArgStates(argc);
    if (argStates == nullptr) {
        ShowTextMessage(owner, argv[0], kNoticeOk, kTextNoMemory);
        return kRunIncomplete;
    }
    for (int i = 0; i < argc; ++i) {
        argStates[i] = asFree;
    }
    argStates[0] = asReserved;

    char settingsPath[kTextBufferSize];
    RunOutcome outcome = kRunIncomplete;
    if (LoadSettings(owner, argc, argv, argStates, settingsPath)) {
        char sectionName[kSectionNameSize] = "";
        char fileList[kTextBufferSize] = "";
        char** argumentNames = AllocateArgumentNames(argc);
        int fileArguments = CountFileArguments(argStates, argc);
        RunState run = {owner,    argc,          argv, argStates,     settingsPath, sectionName,
                        fileList, argumentNames, {},   fileArguments, 0,
                        false};
        RunPatternStage(&run);
        RunDefaultStage(&run);
        ReleaseArgumentNames(argumentNames, argc);
        outcome = run.incomplete ? kRunIncomplete : kRunComplete;
    }
    ReleaseArgStates(argStates);
    return outcome;
}

}  // namespace

RunOutcome RunDriver(int argc, char** argv) {
    const RunOutcome outcome = Dispatch(MainWindow(), argc, argv);
    DispatchBusy = 0;
    return outcome;
}
