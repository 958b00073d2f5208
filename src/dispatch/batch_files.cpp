// Which lists go to a program that cmd.exe reads the command line for: the
// template's program, read with the lead-byte rule before the placeholder.
#include "dispatch/batch_files.h"

#include <cstring>

#include "dispatch/command_template.h"
#include "dispatch/launcher.h"
#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/ascii.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

namespace {

// piece (length bytes) names a batch file, or cmd.exe by its file name.
bool IsInterpretedPiece(const char* piece, size_t length) {
    size_t nameStart = 0;
    for (size_t i = 0; i < length; i += CharacterLength(piece, i)) {
        if (IsWindowsSeparator(piece[i]) || piece[i] == ':') {
            nameStart = i + 1;
        }
    }
    return IsBatchFileName(piece, length) ||
           IsInterpreterName(piece + nameStart, length - nameStart);
}

}  // namespace

bool NamesInterpretedProgram(const char* commandTemplate) {
    const char* program = SkipBlanks(commandTemplate);
    if (program[0] == '"') {
        size_t end = 1;
        while (program[end] != '\0' && program[end] != '"') {
            end += CharacterLength(program, end);
        }
        return IsInterpretedPiece(program + 1, end - 1);
    }
    const long placeholder = FindPlaceholder(program);
    const size_t stop = placeholder >= 0 ? static_cast<size_t>(placeholder) : std::strlen(program);
    for (size_t i = 0; i < stop; i += CharacterLength(program, i)) {
        if (IsBlank(program[i]) && IsInterpretedPiece(program, i)) {
            return true;
        }
    }
    return IsInterpretedPiece(program, stop);
}

bool ListGoesToInterpreter(const char* settingsPath, const char* launchSection) {
    if (SystemProgramNaming() != kWindowsProgramNames) {
        return false;
    }
    char commandTemplate[kTextBufferSize];
    ReadFileTemplate(settingsPath, launchSection, commandTemplate, sizeof(commandTemplate));
    return NamesInterpretedProgram(commandTemplate);
}
