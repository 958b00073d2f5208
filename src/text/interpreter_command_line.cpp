// What cmd.exe does with a command line (windows_command_line.h, 4), as
// measured with cmd.exe running a batch file. Every byte is walked with the
// lead-byte rule, as cmd.exe reads the command line as characters, so the
// second byte of a double-byte character is never taken for ^ or |.
#include <cstring>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

bool IsBatchFileName(const char* name, size_t length) {
    return length >= 4 && (EqualBytesIgnoringAsciiCase(name + length - 4, ".bat", 4) ||
                           EqualBytesIgnoringAsciiCase(name + length - 4, ".cmd", 4));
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

bool AppendInterpreterCommandLine(char* out, size_t size, const char* batchPath,
                                  const char* rest) {
    const size_t start = std::strlen(out);
    if (AppendText(out, size, "cmd.exe /e:ON /v:OFF /d /s /c \"\"") &&
        AppendText(out, size, batchPath) && AppendText(out, size, "\"") &&
        AppendText(out, size, rest) && AppendText(out, size, "\"")) {
        return true;
    }
    out[start] = '\0';
    return false;
}
