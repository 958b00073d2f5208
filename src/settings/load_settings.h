// The first operation of every run: find the settings file, offer to create a
// missing one, and set up the splash window from it.
#ifndef PONDEL_SETTINGS_LOAD_SETTINGS_H
#define PONDEL_SETTINGS_LOAD_SETTINGS_H

#include <cstdint>

#include "platform/platform.h"

// Fills settingsPath (kTextBufferSize bytes) with the settings file in use:
// the path of the last "//c" option (any case), or the system's default place
// for the program at argv[0] (DefaultSettingsPath: beside the program, or the
// user's configuration folder). Every "//c" argument is reserved (state 1). A
// missing settings file is offered to be created with the default contents;
// in the user's configuration folder, Yes makes its folder first.
// Returns 1 to go on with the run, 0 to stop it (the user has been told why,
// or declined the creation): a settings path that does not fit, that the
// code page cannot hold or that the system cannot read, a settings file of
// another user, or a creation declined or failed.
int LoadSettings(WindowHandle owner, int argc, char** argv, int32_t* argStates,
                 char* settingsPath);

#endif
