// A command line split as the started program's C run-time splits it, for the
// targets that check what a started program receives.
#ifndef PONDEL_TESTS_FUZZ_SPLIT_ARGUMENTS_H
#define PONDEL_TESTS_FUZZ_SPLIT_ARGUMENTS_H

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "text/windows_command_line.h"

inline std::vector<std::string> SplitArguments(const std::string& commandLine) {
    HeapText text(commandLine);
    WindowsArguments arguments;
    FUZZ_CHECK(SplitWindowsArguments(text.get(), &arguments));
    std::vector<std::string> out(arguments.values, arguments.values + arguments.count);
    ReleaseWindowsArguments(&arguments);
    return out;
}

#endif
