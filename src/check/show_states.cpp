// The names of the show-window values 0 to 11, as the system's documentation
// names them; written out here, as portable code includes no system header.
#include "check/show_states.h"

const char* ShowStateName(int32_t state) {
    static const char* const kNames[] = {
        "SW_HIDE",         "SW_SHOWNORMAL", "SW_SHOWMINIMIZED", "SW_SHOWMAXIMIZED",
        "SW_SHOWNOACTIVATE", "SW_SHOW",     "SW_MINIMIZE",      "SW_SHOWMINNOACTIVE",
        "SW_SHOWNA",       "SW_RESTORE",    "SW_SHOWDEFAULT",   "SW_FORCEMINIMIZE"};
    return state >= 0 && state <= kHighestShowState ? kNames[state] : nullptr;
}
