// On Windows the settings file's default place is beside the program, in a
// folder that is there already: there is no folder to make.
#include "platform/platform.h"

bool PrepareSettingsFolder(const char*) { return true; }
