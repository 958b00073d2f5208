// The default stage: what no pattern took goes to the [Default] command, one
// file per command or all in one; with no file at all, the settings editor.
#include "dispatch/default_stage.h"

#include "dispatch/argument_names.h"
#include "dispatch/launcher.h"
#include "dispatch/list_entry.h"
#include "dispatch/run_driver.h"
#include "settings/settings_names.h"

DefaultListResult NextDefaultList(RunState* run) {
    run->fileList[0] = '\0';
    if (run->fileArguments == 0) {
        return kNoFileArgument;
    }
    // The launcher gets the empty section name: its template, else [Default]'s.
    ListCommand command;
    const ListDestination destination =
        ListDestinationOf(run->settingsPath, "", run->argv[0], &command);
    for (int i = FirstFreeArgument(run->argStates, run->argc, &run->firstFree); i < run->argc; ++i) {
        if (run->argStates[i] != asFree) {
            continue;
        }
        ResolvedName name;
        ResolveArgument(*run, i, &name);
        if (!TakeArgument(run, i, kSectionDefault, name, destination)) {
            break;
        }
    }
    return run->fileList[0] != '\0' ? kDefaultList : kNothingLeft;
}

void RunDefaultStage(RunState* run) {
    DefaultListResult result;
    do {
        result = NextDefaultList(run);
        if (result != kNothingLeft &&
            !LaunchWithRetry(run->owner, run->argv[0], run->settingsPath, "", run->fileList)) {
            run->incomplete = true;
        }
    } while (result == kDefaultList);
}
