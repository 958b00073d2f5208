// The system's show-window values, the ExecState of a section.
#ifndef PONDEL_CHECK_SHOW_STATES_H
#define PONDEL_CHECK_SHOW_STATES_H

#include <cstdint>

constexpr int32_t kHighestShowState = 11;

// The SW_ name of a show state, or null when the value is none.
const char* ShowStateName(int32_t state);

#endif
