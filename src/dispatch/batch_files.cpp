// Which lists go to a batch file: the template's program, read with the
// lead-byte rule before the placeholder.
#include "dispatch/batch_files.h"

#include <cstring>

#include "dispatch/command_template.h"
#include "dispatch/launcher.h"
#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

bool NamesBatchFile(const char* commandTemplate) {
    size_t start = 0;
    while (IsBlank(commandTemplate[start])) {
        ++start;
    }
    const char* program = commandTemplate + start;
    if (program[0] == '"') {
        size_t end = 1;
        while (program[end] != '\0' && program[end] != '"') {
            end += CharacterLength(program, end);
        }
        return IsBatchFileName(program + 1, end - 1);
    }
    const long placeholder = FindPlaceholder(program);
    const size_t stop = placeholder >= 0 ? static_cast<size_t>(placeholder) : std::strlen(program);
    for (size_t i = 0; i < stop; i += CharacterLength(program, i)) {
        if (IsBlank(program[i]) && IsBatchFileName(program, i)) {
            return true;
        }
    }
    return IsBatchFileName(program, stop);
}

bool ListGoesToBatchFile(const char* settingsPath, const char* launchSection) {
    if (SystemProgramNaming() != kWindowsProgramNames) {
        return false;
    }
    char commandTemplate[kTextBufferSize];
    ReadFileTemplate(settingsPath, launchSection, commandTemplate, sizeof(commandTemplate));
    return NamesBatchFile(commandTemplate);
}
