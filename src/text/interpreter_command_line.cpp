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

bool IsInterpreterName(const char* name, size_t length) {
    return (length == 3 && EqualBytesIgnoringAsciiCase(name, "cmd", 3)) ||
           (length == 7 && EqualBytesIgnoringAsciiCase(name, "cmd.exe", 7));
}

bool InterpreterChangesEntry(const char* entry) {
    const size_t length = std::strlen(entry);
    const bool quoted = length >= 2 && entry[0] == '"' && entry[length - 1] == '"';
    for (size_t i = 0; entry[i] != '\0'; i += CharacterLength(entry, i)) {
        if (CharacterLength(entry, i) == 2) {
            continue;
        }
        const char c = entry[i];
        const bool enclosingQuote = quoted && (i == 0 || i == length - 1);
        // cmd.exe knows no escaped quote: any other quote ends or opens its
        // quoted stretch, and what follows is read as its syntax.
        if ((c == '"' && !enclosingQuote) || c == '%' || c == '\r' || c == '\n' ||
            (!quoted && std::strchr("^&|<>,;=", c) != nullptr)) {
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
