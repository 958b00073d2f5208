// Runs the program on the fake platform as its entry would: the run driver on
// the argument vector of the program's path and its arguments.
#ifndef PONDEL_TESTS_UNIT_RUN_PONDEL_H
#define PONDEL_TESTS_UNIT_RUN_PONDEL_H

#include <string>
#include <vector>

#include "dispatch/run_driver.h"

RunOutcome RunPondel(const std::string& programPath, const std::vector<std::string>& arguments);

#endif
