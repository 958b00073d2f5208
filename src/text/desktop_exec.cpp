// Reading a desktop entry's command with files (desktop_exec.h). The command
// is read again for each run, walking the text once: a field code is taken
// where it stands, whatever the quoting around it, and its text goes into the
// words as the quoting there allows.
#include "text/desktop_exec.h"

#include <cstdlib>
#include <cstring>

#include "text/desktop_entry.h"

namespace {

enum Quote { kUnquoted, kSingleQuoted, kDoubleQuoted };

// The files a code takes and the words it gives.
struct Files {
    const char* const* paths;
    int count;
    int next;  // the first file not taken yet
};

// One run being read: its words so far, laid one after another.
struct Run {
    GrowingText* words;   // every word of every run, each NUL-terminated
    int wordCount;        // this run's words so far
    GrowingText word;     // the word being read
    bool wordStarted;     // a byte or a pair of quotes has begun it
    bool tookFiles;       // a code took a file
};

void EndWord(Run* run) {
    if (!run->wordStarted) {
        return;
    }
    AppendGrowingBytes(run->words, run->word.bytes != nullptr ? run->word.bytes : "",
                       run->word.length);
    AppendGrowingByte(run->words, '\0');
    run->word.failed = run->word.failed || run->words->failed;
    run->word.length = 0;
    if (run->word.bytes != nullptr) {
        run->word.bytes[0] = '\0';
    }
    run->wordStarted = false;
    ++run->wordCount;
}

void AddToWord(Run* run, const char* bytes, size_t count) {
    AppendGrowingBytes(&run->word, bytes, count);
    run->wordStarted = true;
}

// The folder of path (an absolute path without a final slash), as the
// desktops give it for %d: "/" for a file at the root.
size_t FolderLength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : 0;
    while (length > 0 && path[length - 1] == '/') {
        --length;
    }
    return length;
}

// The pieces a code gives, each a word of its own after the first, into
// pieces (count, at most one per file and two for %i): start and length.
struct Piece {
    const char* text;
    size_t length;
};

// The pieces of code for the files of files, taking them. false when the
// memory for them cannot be had.
bool CodePieces(char code, const ExecEntry& entry, Files* files, Piece** pieces, int* count) {
    *count = 0;
    *pieces = nullptr;
    const int left = files->count - files->next;
    const bool one = code == 'f' || code == 'u' || code == 'd' || code == 'n';
    const bool every = code == 'F' || code == 'U' || code == 'D' || code == 'N';
    int taken = one ? (left > 0 ? 1 : 0) : every ? left : 0;
    const int most = taken > 2 ? taken : 2;
    *pieces = static_cast<Piece*>(std::malloc(static_cast<size_t>(most) * sizeof(Piece)));
    if (*pieces == nullptr) {
        return false;
    }
    auto add = [&](const char* text, size_t length) { (*pieces)[(*count)++] = {text, length}; };
    for (int i = 0; i < taken; ++i) {
        const char* path = files->paths[files->next++];
        const size_t length = std::strlen(path);
        const size_t folder = FolderLength(path);
        if (code == 'd' || code == 'D') {
            add(folder > 0 ? path : "/", folder > 0 ? folder : 1);
        } else if (code == 'n' || code == 'N') {
            const char* name = std::strrchr(path, '/') + 1;
            add(*name != '\0' ? name : "/", *name != '\0' ? std::strlen(name) : 1);
        } else {
            add(path, length);
        }
    }
    if (code == 'i' && entry.icon[0] != '\0') {
        add("--icon", 6);
        add(entry.icon, std::strlen(entry.icon));
    } else if (code == 'c' && entry.name[0] != '\0') {
        add(entry.name, std::strlen(entry.name));
    } else if (code == 'k' && entry.entryPath[0] != '\0') {
        add(entry.entryPath, std::strlen(entry.entryPath));
    }
    return true;
}

enum CodeResult { kCodeTaken, kCodeRefused, kCodeNoMemory };

// The code at a place of the command: in quote, in a comment, or right after
// a backslash outside quotes.
CodeResult TakeCode(char code, Quote quote, bool inComment, bool afterBackslash,
                    const ExecEntry& entry, Files* files, Run* run) {
    Piece* pieces = nullptr;
    int count = 0;
    const int before = files->next;
    if (!CodePieces(code, entry, files, &pieces, &count)) {
        return kCodeNoMemory;
    }
    const bool tookFiles = files->next > before;
    run->tookFiles = run->tookFiles || tookFiles;
    CodeResult result = kCodeTaken;
    if (inComment) {
        result = tookFiles ? kCodeRefused : kCodeTaken;
    } else if (count > 0 && (quote != kUnquoted || afterBackslash || run->wordCount == 0)) {
        result = kCodeRefused;
    } else {
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                EndWord(run);
            }
            AddToWord(run, pieces[i].text, pieces[i].length);
        }
    }
    std::free(pieces);
    return result;
}

bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads one run of command (the unescaped Exec value) into run, taking files.
// false when the command is refused (or memory failed: run->words says so).
bool ReadRun(const char* command, const ExecEntry& entry, Files* files, Run* run) {
    Quote quote = kUnquoted;
    bool inComment = false;
    for (const char* p = command; *p != '\0';) {
        if (p[0] == '%' && p[1] != '\0' && p[1] != '%') {
            const CodeResult taken = TakeCode(p[1], quote, inComment, false, entry, files, run);
            if (taken != kCodeTaken) {
                return false;
            }
            p += 2;
            continue;
        }
        // "%%" is a percent sign, read as the byte it stands for.
        const char c = *p;
        const size_t used = p[0] == '%' && p[1] == '%' ? 2 : 1;
        if (inComment) {
            inComment = c != '\n';
            p += used;
            continue;
        }
        if (quote == kSingleQuoted) {
            if (c == '\'') {
                quote = kUnquoted;
            } else {
                AddToWord(run, &c, 1);
            }
            p += used;
            continue;
        }
        if (quote == kDoubleQuoted) {
            if (c == '"') {
                quote = kUnquoted;
            } else if (c == '\\' && p[1] != '\0' && std::strchr("\\\"$`\n", p[1]) != nullptr) {
                if (p[1] != '\n') {
                    AddToWord(run, p + 1, 1);
                }
                p += 2;
                continue;
            } else {
                AddToWord(run, &c, 1);
            }
            p += used;
            continue;
        }
        if (IsWordSeparator(c)) {
            EndWord(run);
        } else if (c == '\'') {
            quote = kSingleQuoted;
            run->wordStarted = true;
        } else if (c == '"') {
            quote = kDoubleQuoted;
            run->wordStarted = true;
        } else if (c == '\\') {
            if (p[1] == '\0') {
                return false;
            }
            if (p[1] == '%' && p[2] != '\0' && p[2] != '%') {
                if (TakeCode(p[2], quote, false, true, entry, files, run) != kCodeTaken) {
                    return false;
                }
                p += 3;
                continue;
            }
            if (p[1] != '\n') {
                AddToWord(run, p + 1, 1);
            }
            p += p[1] == '%' && p[2] == '%' ? 3 : 2;
            continue;
        } else if (c == '#' && !run->wordStarted) {
            inComment = true;
        } else {
            AddToWord(run, &c, 1);
        }
        p += used;
    }
    if (quote != kUnquoted) {
        return false;
    }
    // No code took a file: one file goes after the command's words, unless a
    // comment runs to the end and would take it.
    if (!run->tookFiles && files->next < files->count) {
        EndWord(run);
        if (inComment || run->wordCount == 0) {
            return false;
        }
        const char* path = files->paths[files->next++];
        AddToWord(run, path, std::strlen(path));
    }
    EndWord(run);
    return run->wordCount > 0;
}

// The argument table of runs from the words laid one after another.
bool MakeTable(const GrowingText& words, const int* counts, int runCount, ExecRuns* out) {
    size_t slots = 0;
    for (int i = 0; i < runCount; ++i) {
        slots += static_cast<size_t>(counts[i]) + 1;
    }
    const size_t tableBytes = slots * sizeof(char*);
    char* memory = static_cast<char*>(std::malloc(tableBytes + words.length + 1));
    if (memory == nullptr) {
        return false;
    }
    char** table = reinterpret_cast<char**>(memory);
    char* text = memory + tableBytes;
    std::memcpy(text, words.bytes, words.length + 1);
    size_t slot = 0;
    for (int i = 0; i < runCount; ++i) {
        for (int w = 0; w < counts[i]; ++w) {
            table[slot++] = text;
            text += std::strlen(text) + 1;
        }
        table[slot++] = nullptr;
    }
    out->count = runCount;
    out->arguments = table;
    return true;
}

}  // namespace

bool ReadDesktopExec(const ExecEntry& entry, const char* const* files, int fileCount,
                     ExecRuns* out) {
    *out = {0, nullptr};
    // A value that is no string (not UTF-8) is no command.
    char* command = KeyFileString(entry.exec);
    // A run takes at least one file while there are any: at most one run
    // per file, and one without files.
    const int most = fileCount > 0 ? fileCount : 1;
    int* counts = static_cast<int*>(std::malloc(static_cast<size_t>(most) * sizeof(int)));
    GrowingText words = kEmptyGrowingText;
    bool read = command != nullptr && counts != nullptr;
    Files taken = {files, fileCount, 0};
    int runCount = 0;
    while (read && runCount < most && (runCount == 0 || taken.next < fileCount)) {
        Run run = {&words, 0, kEmptyGrowingText, false, false};
        read = ReadRun(command, entry, &taken, &run) && !run.word.failed && !words.failed;
        ReleaseGrowingText(&run.word);
        if (read) {
            counts[runCount++] = run.wordCount;
        }
    }
    read = read && MakeTable(words, counts, runCount, out);
    ReleaseGrowingText(&words);
    std::free(counts);
    std::free(command);
    return read;
}

void ReleaseExecRuns(ExecRuns* runs) {
    std::free(runs->arguments);
    *runs = {0, nullptr};
}

char** ExecRunArguments(const ExecRuns& runs, int run) {
    char** arguments = runs.arguments;
    for (int i = 0; i < run; ++i) {
        while (*arguments != nullptr) {
            ++arguments;
        }
        ++arguments;
    }
    return arguments;
}

bool DesktopFilePath(const char* currentDirectory, const char* name, GrowingText* out) {
    if (name[0] == '\0' || (name[0] != '/' && currentDirectory[0] != '/')) {
        return false;
    }
    GrowingText whole = kEmptyGrowingText;
    if (name[0] != '/') {
        AppendGrowingText(&whole, currentDirectory);
        AppendGrowingByte(&whole, '/');
    }
    AppendGrowingText(&whole, name);
    const char* path = GrowingTextValue(whole);
    if (path == nullptr) {
        ReleaseGrowingText(&whole);
        return false;
    }
    // Two slashes at the start name a root of their own; one or more than two
    // the usual root.
    const bool doubleRoot = path[1] == '/' && path[2] != '/';
    AppendGrowingText(out, doubleRoot ? "//" : "/");
    const size_t root = out->length;
    for (const char* p = path; *p != '\0';) {
        while (*p == '/') {
            ++p;
        }
        const char* end = std::strchr(p, '/');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length == 2 && p[0] == '.' && p[1] == '.') {
            size_t cut = out->length;
            while (cut > root && out->bytes[cut - 1] != '/') {
                --cut;
            }
            out->length = cut > root ? cut - 1 : root;
            out->bytes[out->length] = '\0';
        } else if (length > 0 && !(length == 1 && p[0] == '.')) {
            if (out->length > root) {
                AppendGrowingByte(out, '/');
            }
            AppendGrowingBytes(out, p, length);
        }
        p += length;
    }
    ReleaseGrowingText(&whole);
    return !out->failed;
}
