// The Windows command-line convention (windows_command_line.h, 1 and 2): the
// reader and the writer side by side, as each undoes the other. The reader
// walks the line byte by byte with the lead-byte rule; each of its steps takes
// an optional output, so one walk both measures the arguments and, on a
// second pass, writes them. A naive writer ("put quotes around it") breaks on
// a directory's trailing backslash, so the writer counts the backslashes
// before each quote; and a text that ends with half a double-byte character
// has no writing at all: whatever byte comes after its lead byte, the reader
// takes it as the second half.
#include "text/windows_command_line.h"

#include <cstdlib>
#include <cstring>

#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"

namespace {

// Where an argument's bytes go: into bytes when it is not null; length counts
// them either way.
struct Output {
    char* bytes;
    size_t length;

    void Put(char c) {
        if (bytes != nullptr) {
            bytes[length] = c;
        }
        ++length;
    }
    void PutBytes(const char* p, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Put(p[i]);
        }
    }
};

const char* CopyProgramToken(const char* p, Output* out) {
    const ProgramToken token = ReadProgramToken(p, true);
    out->PutBytes(p + token.nameStart, token.nameLength);
    return p + token.end;
}

const char* ReadArgument(const char* p, Output* out) {
    bool quoted = false;
    while (*p != '\0' && (quoted || !IsBlank(*p))) {
        size_t length = CharacterLength(p, 0);
        if (length == 2) {
            out->PutBytes(p, 2);
            p += 2;
            continue;
        }
        if (*p == '\\') {
            // A backslash is never a lead byte, so the run is plain bytes.
            size_t run = 0;
            while (p[run] == '\\') {
                ++run;
            }
            size_t kept = p[run] == '"' ? run / 2 : run;
            for (size_t i = 0; i < kept; ++i) {
                out->Put('\\');
            }
            p += run;
            if (*p != '"') {
                continue;
            }
            if (run % 2 == 1) {
                out->Put('"');
                ++p;
                continue;
            }
            // An even run: the quote that follows opens or closes a stretch.
        }
        if (*p == '"') {
            if (quoted && p[1] == '"') {
                out->Put('"');
                p += 2;
                quoted = false;
            } else {
                quoted = !quoted;
                ++p;
            }
            continue;
        }
        out->Put(*p);
        ++p;
    }
    return p;
}

// Reads every argument of commandLine. With a table, each argument is written
// NUL-terminated into texts and its start put into the table. Returns the
// number of arguments; *bytes gets the bytes they take with their NULs.
int ReadAllArguments(const char* commandLine, char** table, char* texts, size_t* bytes) {
    int count = 0;
    size_t used = 0;
    const char* p = commandLine;
    while (*p != '\0') {
        Output out = {table != nullptr ? texts + used : nullptr, 0};
        p = count == 0 ? CopyProgramToken(p, &out) : ReadArgument(p, &out);
        if (table != nullptr) {
            table[count] = texts + used;
            texts[used + out.length] = '\0';
        }
        used += out.length + 1;
        ++count;
        p = SkipBlanks(p);
    }
    *bytes = used;
    return count;
}

}  // namespace

ProgramToken ReadProgramToken(const char* line, bool leadBytes) {
    const bool quoted = line[0] == '"';
    size_t i = quoted ? 1 : 0;
    while (line[i] != '\0' && (quoted ? line[i] != '"' : !IsBlank(line[i]))) {
        i += leadBytes ? CharacterLength(line, i) : 1;
    }
    const size_t start = quoted ? 1 : 0;
    return {start, i - start, quoted && line[i] == '"' ? i + 1 : i, quoted};
}

long NextProgramPieceEnd(const char* line, long end) {
    if (end >= 0 && line[end] == '\0') {
        return -1;
    }
    size_t i = end < 0 ? 0 : static_cast<size_t>(end) + CharacterLength(line, end);
    while (line[i] != '\0' && (i == 0 || !IsBlank(line[i]))) {
        i += CharacterLength(line, i);
    }
    return static_cast<long>(i);
}

bool SplitWindowsArguments(const char* commandLine, WindowsArguments* out) {
    out->count = 0;
    out->values = nullptr;
    size_t textBytes = 0;
    int count = ReadAllArguments(commandLine, nullptr, nullptr, &textBytes);

    // One block: the pointer table with its closing null, then the texts.
    size_t tableBytes = (static_cast<size_t>(count) + 1) * sizeof(char*);
    char** table = static_cast<char**>(std::malloc(tableBytes + textBytes));
    if (table == nullptr) {
        return false;
    }
    char* texts = reinterpret_cast<char*>(table) + tableBytes;
    ReadAllArguments(commandLine, table, texts, &textBytes);
    table[count] = nullptr;
    out->count = count;
    out->values = table;
    return true;
}

void ReleaseWindowsArguments(WindowsArguments* arguments) {
    std::free(arguments->values);
    arguments->count = 0;
    arguments->values = nullptr;
}

const char* SkipWindowsArgument(const char* p) {
    Output measure = {nullptr, 0};
    return ReadArgument(p, &measure);
}

bool LastWindowsArgument(const char* arguments, char* out, size_t outSize) {
    out[0] = '\0';
    const char* last = nullptr;
    size_t lastLength = 0;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        Output measure = {nullptr, 0};
        last = p;
        p = ReadArgument(p, &measure);
        lastLength = measure.length;
    }
    if (last == nullptr || lastLength >= outSize) {
        return false;
    }
    Output copy = {out, 0};
    ReadArgument(last, &copy);
    out[copy.length] = '\0';
    return true;
}

// ---- The writer -------------------------------------------------------------

namespace {
// A lead byte that stands alone: only the text's last byte can be one.
bool IsLoneLeadByte(const char* text, size_t i) {
    return CharacterLength(text, i) == 1 && IsLeadByte(static_cast<unsigned char>(text[i]));
}

bool EndsWithLoneLeadByte(const char* text) {
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (IsLoneLeadByte(text, i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NeedsQuotes(const char* text) {
    if (text[0] == '\0') {
        return true;
    }
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || IsLoneLeadByte(text, i)) {
            return true;
        }
    }
    return false;
}

QuoteResult AppendQuotedArgument(char* out, size_t size, const char* text) {
    if (EndsWithLoneLeadByte(text)) {
        return kQuoteImpossible;
    }
    size_t start = std::strlen(out);
    bool fits = AppendText(out, size, "\"");
    size_t backslashes = 0;  // the run of backslashes just copied
    for (size_t i = 0; fits && text[i] != '\0';) {
        size_t length = CharacterLength(text, i);
        if (length == 1 && text[i] == '"') {
            // Double the run before it, then escape the quote itself.
            for (size_t k = 0; fits && k < backslashes; ++k) {
                fits = AppendText(out, size, "\\");
            }
            fits = fits && AppendText(out, size, "\\\"");
            backslashes = 0;
        } else {
            fits = AppendBytes(out, size, text + i, length);
            backslashes = (length == 1 && text[i] == '\\') ? backslashes + 1 : 0;
        }
        i += length;
    }
    for (size_t k = 0; fits && k < backslashes; ++k) {
        fits = AppendText(out, size, "\\");
    }
    fits = fits && AppendText(out, size, "\"");
    if (!fits) {
        out[start] = '\0';
        return kQuoteNoRoom;
    }
    return kQuoted;
}

QuoteResult AppendProgramToken(char* out, size_t size, const char* program) {
    if (EndsWithLoneLeadByte(program)) {
        return kQuoteImpossible;
    }
    bool blank = false;
    bool quote = false;
    for (size_t i = 0; program[i] != '\0'; i += CharacterLength(program, i)) {
        blank = blank || IsBlank(program[i]);
        quote = quote || program[i] == '"';
    }
    if (!blank && program[0] != '"' && program[0] != '\0') {
        return AppendText(out, size, program) ? kQuoted : kQuoteNoRoom;
    }
    if (quote) {
        return kQuoteImpossible;
    }
    const size_t start = std::strlen(out);
    if (AppendText(out, size, "\"") && AppendText(out, size, program) &&
        AppendText(out, size, "\"")) {
        return kQuoted;
    }
    out[start] = '\0';
    return kQuoteNoRoom;
}

QuoteResult AppendArgument(char* out, size_t size, const char* text) {
    if (NeedsQuotes(text)) {
        return AppendQuotedArgument(out, size, text);
    }
    return AppendText(out, size, text) ? kQuoted : kQuoteNoRoom;
}
