// Pondel's own command line (windows_command_line.h, 3), read by the
// program's own rules, which differ from the C run-time's: backslashes are
// ordinary except right before a quote, and a quote after a backslash never
// opens or closes a quoted stretch.
#include "text/windows_command_line.h"

#include <cstdlib>
#include <cstring>

#include "text/ascii.h"
#include "text/lead_byte_walk.h"

namespace {

// The length of the character at p: the lead-byte rule, or single bytes for a
// text without lead bytes (UTF-8 has no ASCII byte inside a character).
size_t CharacterAt(const char* p, bool leadBytes) { return leadBytes ? CharacterLength(p, 0) : 1; }

// Passes over the program as it was typed.
const char* SkipProgramToken(const char* p, bool leadBytes) {
    p = SkipBlanks(p);
    return p + ReadProgramToken(p, leadBytes).end;
}

// Reads one argument from p into out (when out is not null). Returns the
// position after it; *length gets the argument's length.
const char* ReadArgument(const char* p, bool leadBytes, char* out, size_t* length) {
    size_t n = 0;
    bool quoted = false;
    while (*p != '\0') {
        if (CharacterAt(p, leadBytes) == 2) {
            if (out != nullptr) {
                out[n] = p[0];
                out[n + 1] = p[1];
            }
            n += 2;
            p += 2;
            continue;
        }
        if (*p == '\\' && p[1] == '"') {
            if (out != nullptr) {
                out[n] = '"';
            }
            ++n;
            p += 2;
            continue;
        }
        if (*p == '"') {
            quoted = !quoted;
            ++p;
            continue;
        }
        if (!quoted && IsBlank(*p)) {
            break;
        }
        if (out != nullptr) {
            out[n] = *p;
        }
        ++n;
        ++p;
    }
    *length = n;
    return p;
}

}  // namespace

bool SplitCommandLineText(const char* commandLine, const char* ownPath, bool leadBytes,
                          ArgVector* out) {
    out->argc = 0;
    out->argv = nullptr;
    const char* arguments = SkipProgramToken(commandLine, leadBytes);

    // First pass: count the arguments and the bytes they need.
    int count = 1;
    size_t bytes = std::strlen(ownPath) + 1;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        size_t length = 0;
        p = ReadArgument(p, leadBytes, nullptr, &length);
        ++count;
        bytes += length + 1;
    }

    // One block: the pointer table, then the texts.
    size_t tableBytes = (static_cast<size_t>(count) + 1) * sizeof(char*);
    char** table = static_cast<char**>(std::malloc(tableBytes + bytes));
    if (table == nullptr) {
        return false;
    }
    char* text = reinterpret_cast<char*>(table) + tableBytes;
    size_t ownLength = std::strlen(ownPath);
    std::memcpy(text, ownPath, ownLength + 1);
    table[0] = text;
    text += ownLength + 1;

    int index = 1;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        size_t length = 0;
        p = ReadArgument(p, leadBytes, text, &length);
        text[length] = '\0';
        table[index++] = text;
        text += length + 1;
    }
    table[count] = nullptr;
    out->argc = count;
    out->argv = table;
    return true;
}

bool SplitCommandLine(const char* commandLine, const char* ownPath, ArgVector* out) {
    return SplitCommandLineText(commandLine, ownPath, true, out);
}

void ReleaseArgVector(ArgVector* vector) {
    std::free(vector->argv);
    vector->argc = 0;
    vector->argv = nullptr;
}
