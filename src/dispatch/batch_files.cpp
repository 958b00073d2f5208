// The batch-file rules of batch_files.h, measured with the command interpreter
// that runs a batch file: every byte walked with the lead-byte rule, as the
// interpreter reads the command line as characters, so the second byte of a
// double-byte character is never taken for ^ or |.
#include "dispatch/batch_files.h"

#include <cstring>

#include "dispatch/command_template.h"
#include "dispatch/launcher.h"
#include "platform/platform.h"
#include "settings/settings_names.h"
#include "text/lead_byte_walk.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithBatchExtension(const char* text, size_t length) {
    if (length < 4) {
        return false;
    }
    const char* tail = text + length - 4;
    char lower[5] = {Lower(tail[0]), Lower(tail[1]), Lower(tail[2]), Lower(tail[3]), '\0'};
    return std::strcmp(lower, ".bat") == 0 || std::strcmp(lower, ".cmd") == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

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
        return EndsWithBatchExtension(program + 1, end - 1);
    }
    const long placeholder = FindPlaceholder(program);
    const size_t stop = placeholder >= 0 ? static_cast<size_t>(placeholder) : std::strlen(program);
    for (size_t i = 0; i < stop; i += CharacterLength(program, i)) {
        if (IsBlank(program[i]) && EndsWithBatchExtension(program, i)) {
            return true;
        }
    }
    return EndsWithBatchExtension(program, stop);
}

bool InterpreterChangesEntry(const char* entry) {
    const bool quoted = entry[0] == '"';
    for (size_t i = 0; entry[i] != '\0'; i += CharacterLength(entry, i)) {
        if (CharacterLength(entry, i) == 2) {
            continue;
        }
        const char c = entry[i];
        if (c == '%' || (!quoted && std::strchr("^&|<>,;=", c) != nullptr)) {
            return true;
        }
    }
    return false;
}

bool ListGoesToBatchFile(const char* settingsPath, const char* launchSection) {
    if (!RunsBatchFilesThroughInterpreter()) {
        return false;
    }
    char commandTemplate[kTextBufferSize];
    ReadFileTemplate(settingsPath, launchSection, commandTemplate, sizeof(commandTemplate));
    return NamesBatchFile(commandTemplate);
}
