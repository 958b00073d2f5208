// What cmd.exe does with a command line (windows_command_line.h, 4), as
// measured with cmd.exe running a batch file and a command of its own. Every
// byte is walked with the lead-byte rule, as cmd.exe reads the command line as
// characters, so the second byte of a double-byte character is never taken
// for ^, | or a quote.
#include <cstring>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

namespace {

// The bytes that end the name of cmd.exe's command.
bool EndsCommandName(char c) { return IsBlank(c) || std::strchr("&|<>(),;=", c) != nullptr; }

// Between the two quotes of cmd.exe's command, these make cmd.exe take the
// quotes off.
bool IsSpecialBetweenQuotes(char c) { return std::strchr("&<>()@^|", c) != nullptr; }

// The switch at p ("/c", "/v:on"): its letter and the length of its value.
bool SwitchIs(const char* p, size_t length, const char* expected) {
    return std::strlen(expected) == length && EqualBytesIgnoringAsciiCase(p, expected, length);
}

// Fills in what cmd.exe does to the quotes of its command text at
// reading->from: /s (forced), or exactly two quotes, nothing special between
// them and a blank.
void ReadCommandQuotes(const char* line, bool forced, InterpreterReading* reading) {
    const size_t from = reading->from;
    if (line[from] != '"') {
        return;
    }
    int quotes = 0;
    bool special = false;
    bool blank = false;
    for (size_t i = from; line[i] != '\0'; i += CharacterLength(line, i)) {
        if (CharacterLength(line, i) == 2) {
            continue;
        }
        if (line[i] == '"') {
            ++quotes;
            reading->lastQuote = i;
        } else if (quotes == 1) {
            special = special || IsSpecialBetweenQuotes(line[i]);
            blank = blank || IsBlank(line[i]);
        }
    }
    reading->quotesTaken = true;
    reading->quotesMayStay = !forced && quotes == 2 && !special && blank;
}

// One reading of the text: with the taken quotes passed over (take), or not.
bool ReadsText(const char* line, const InterpreterReading& reading, bool take, size_t start,
               size_t end) {
    bool quoted = false;
    bool escaped = false;
    int groups = 0;
    for (size_t i = reading.from; line[i] != '\0' && i < end; i += CharacterLength(line, i)) {
        const bool inName = i >= start;
        if (take && (i == reading.from || i == reading.lastQuote)) {
            if (inName) {
                return true;
            }
            continue;
        }
        if (CharacterLength(line, i) == 2) {
            escaped = false;
            continue;
        }
        const char c = line[i];
        if (c == '%' || c == '\r' || c == '\n' || (reading.delayedExpansion && c == '!')) {
            if (inName) {
                return true;
            }
            escaped = false;
            continue;
        }
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '"') {
            if (inName && i != start && i + 1 != end) {
                return true;
            }
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            continue;
        }
        if (c == '^') {
            if (inName) {
                return true;
            }
            escaped = true;
            continue;
        }
        if (inName) {
            if (IsBlank(c) || std::strchr("&|<>,;=", c) != nullptr || (c == ')' && groups > 0)) {
                return true;
            }
            continue;
        }
        // Groups are counted in the text before the name, each ( there
        // taken to open one (in a name, ( opens none).
        groups += c == '(' ? 1 : c == ')' && groups > 0 ? -1 : 0;
    }
    return false;
}

const char* const kBuiltIns[] = {
    "assoc", "break",  "call",  "cd",     "chdir", "cls",   "color",  "copy",  "date",
    "del",   "dir",    "dpath", "echo",   "endlocal", "erase", "exit", "for",  "ftype",
    "goto",  "if",     "keys",  "md",     "mkdir", "mklink", "move",  "path",  "pause",
    "popd",  "prompt", "pushd", "rd",     "rem",   "ren",   "rename", "rmdir", "set",
    "setlocal", "shift", "start", "time", "title", "type",  "ver",    "verify", "vol",
};

}  // namespace

bool IsBatchFileName(const char* name, size_t length) {
    return length >= 4 && (EqualBytesIgnoringAsciiCase(name + length - 4, ".bat", 4) ||
                           EqualBytesIgnoringAsciiCase(name + length - 4, ".cmd", 4));
}

bool IsInterpreterName(const char* name, size_t length) {
    return (length == 3 && EqualBytesIgnoringAsciiCase(name, "cmd", 3)) ||
           (length == 7 && EqualBytesIgnoringAsciiCase(name, "cmd.exe", 7));
}

InterpreterReading BatchFileReading(size_t arguments) {
    return {true, arguments, false, 0, false, false};
}

InterpreterReading ReadInterpreterCommandLine(const char* commandLine, size_t arguments) {
    InterpreterReading reading = {false, arguments, false, 0, false, false};
    bool forced = false;
    size_t i = arguments;
    for (;;) {
        while (IsBlank(commandLine[i])) {
            ++i;
        }
        if (commandLine[i] != '/') {
            break;
        }
        const char letter = AsciiLower(commandLine[i + 1]);
        if (letter == 'c' || letter == 'k' || letter == 'r') {
            i += 2;
            while (IsBlank(commandLine[i])) {
                ++i;
            }
            reading.command = true;
            reading.from = i;
            ReadCommandQuotes(commandLine, forced, &reading);
            return reading;
        }
        size_t end = i + 1;
        while (commandLine[end] != '\0' && !IsBlank(commandLine[end]) && commandLine[end] != '/') {
            end += CharacterLength(commandLine, end);
        }
        const char* value = commandLine + i + 1;
        const size_t length = end - i - 1;
        if (SwitchIs(value, length, "s")) {
            forced = true;
        } else if (SwitchIs(value, length, "v:on")) {
            reading.delayedExpansion = true;
        } else if (SwitchIs(value, length, "v:off")) {
            reading.delayedExpansion = false;
        }
        i = end;
    }
    return reading;
}

bool InterpreterReadsText(const char* commandLine, const InterpreterReading& reading,
                          size_t start, size_t end) {
    if (!reading.quotesTaken) {
        return ReadsText(commandLine, reading, false, start, end);
    }
    return ReadsText(commandLine, reading, true, start, end) ||
           (reading.quotesMayStay && ReadsText(commandLine, reading, false, start, end));
}

InterpreterCommandName ReadInterpreterCommandName(const char* commandLine,
                                                  const InterpreterReading& reading) {
    size_t i = reading.from + (reading.quotesTaken && !reading.quotesMayStay ? 1 : 0);
    while (IsBlank(commandLine[i]) || commandLine[i] == '@') {
        ++i;
    }
    if (commandLine[i] == '"') {
        const ProgramToken token = ReadProgramToken(commandLine + i, true);
        return {i + token.nameStart, i + token.nameStart + token.nameLength, true};
    }
    size_t end = i;
    while (commandLine[end] != '\0' && commandLine[end] != '"' &&
           !(reading.quotesTaken && end == reading.lastQuote) &&
           !EndsCommandName(commandLine[end])) {
        end += CharacterLength(commandLine, end);
    }
    return {i, end, false};
}

bool IsInterpreterBuiltIn(const char* name, size_t length) {
    while (length > 0 && name[length - 1] == '.') {
        --length;
    }
    for (const char* builtIn : kBuiltIns) {
        if (std::strlen(builtIn) == length && EqualBytesIgnoringAsciiCase(name, builtIn, length)) {
            return true;
        }
    }
    return false;
}

bool AppendInterpreterCommandWithProgram(char* out, size_t size, const char* commandLine,
                                         const InterpreterReading& reading,
                                         const InterpreterCommandName& name,
                                         const char* program) {
    const size_t start = std::strlen(out);
    // What cmd.exe reads of the text: without the quotes it takes off, and
    // without the name's own quotes, which program's take their place.
    const bool taken = reading.quotesTaken && !reading.quotesMayStay;
    const size_t textStart = reading.from + (taken ? 1 : 0);
    const size_t nameStart = name.start - (name.quoted ? 1 : 0);
    const size_t nameEnd = name.end + (name.quoted && commandLine[name.end] == '"' ? 1 : 0);
    bool fits = AppendBytes(out, size, commandLine, reading.from) &&
                AppendText(out, size, "\"") &&
                AppendBytes(out, size, commandLine + textStart, nameStart - textStart) &&
                AppendText(out, size, "\"") && AppendText(out, size, program) &&
                AppendText(out, size, "\"");
    for (size_t i = nameEnd; fits && commandLine[i] != '\0'; ++i) {
        if (!(taken && i == reading.lastQuote)) {
            fits = AppendBytes(out, size, commandLine + i, 1);
        }
    }
    fits = fits && AppendText(out, size, "\"");
    if (!fits) {
        out[start] = '\0';
    }
    return fits;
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
