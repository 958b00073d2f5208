// The Windows command-line convention, read byte by byte with the lead-byte
// rule. Each reader takes an optional output, so one walk both measures the
// arguments and, on a second pass, writes them.
#include "text/windows_arguments.h"

#include <cstdlib>
#include <cstring>

#include "text/lead_byte_walk.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) {
        ++p;
    }
    return p;
}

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
    void PutCharacter(const char* p, size_t characterLength) {
        for (size_t i = 0; i < characterLength; ++i) {
            Put(p[i]);
        }
    }
};

const char* ReadProgramToken(const char* p, Output* out) {
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') {
            size_t length = CharacterLength(p, 0);
            out->PutCharacter(p, length);
            p += length;
        }
        return *p == '"' ? p + 1 : p;
    }
    while (*p != '\0' && !IsBlank(*p)) {
        size_t length = CharacterLength(p, 0);
        out->PutCharacter(p, length);
        p += length;
    }
    return p;
}

const char* ReadArgument(const char* p, Output* out) {
    bool quoted = false;
    while (*p != '\0' && (quoted || !IsBlank(*p))) {
        size_t length = CharacterLength(p, 0);
        if (length == 2) {
            out->PutCharacter(p, 2);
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
        p = count == 0 ? ReadProgramToken(p, &out) : ReadArgument(p, &out);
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
