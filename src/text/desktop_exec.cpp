// Reading a desktop entry's Exec value (desktop_exec.h).
#include "text/desktop_exec.h"

#include <cstring>

namespace {

// The value with its own escapes resolved, into out (size bytes).
bool Unescaped(const char* value, char* out, size_t size) {
    size_t n = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        char c = *p;
        if (c == '\\') {
            // The increment takes the character after the backslash, and the loop's own step then
            // passes it. A backslash at the end fails here, before that step could run past the
            // NUL.
            switch (*++p) {
                case 's': c = ' '; break;
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case '\\': c = '\\'; break;
                case '\0': return false;
                default:
                    // Not an escape of the value: the backslash stays for the
                    // command's own quoting.
                    if (n + 1 >= size) {
                        return false;
                    }
                    out[n++] = '\\';
                    c = *p;
                    break;
            }
        }
        if (n + 1 >= size) {
            return false;
        }
        out[n++] = c;
    }
    out[n] = '\0';
    return true;
}

// The test of word[1] against NUL comes before strchr, which would otherwise find the NUL that
// ends its list and accept a lone percent sign.
bool IsFilesCode(const char* word) {
    return word[0] == '%' && word[1] != '\0' && std::strchr("fFuU", word[1]) != nullptr &&
           word[2] == '\0';
}

// A word outside quotes with its field codes: %% a percent sign, the other
// codes nothing. false for a code that is not one.
bool WithoutCodes(char* word) {
    // The word is rewritten in place: n never passes i, as a code yields at most one byte for its
    // two.
    size_t n = 0;
    for (size_t i = 0; word[i] != '\0'; ++i) {
        if (word[i] != '%') {
            word[n++] = word[i];
            continue;
        }
        const char code = word[++i];
        if (code == '%') {
            word[n++] = '%';
        } else if (code == '\0' || std::strchr("fFuUickdDnNvm", code) == nullptr) {
            return false;
        }
    }
    word[n] = '\0';
    return true;
}

}  // namespace

bool ReadDesktopExec(const char* exec, ExecCommand* out) {
    out->wordCount = 0;
    out->filesAt = -1;
    // This bounds the whole unescaped value to 2047 bytes, however few words it has.
    char text[kMaxExecWords * 64];
    if (!Unescaped(exec, text, sizeof(text))) {
        return false;
    }
    const char* p = text;
    for (;;) {
        while (*p == ' ') {
            ++p;
        }
        if (*p == '\0') {
            return out->wordCount > 0;
        }
        if (out->wordCount == kMaxExecWords) {
            return false;
        }
        char* word = out->words[out->wordCount];
        size_t n = 0;
        bool quoted = false;
        // Quotes may open and close inside a word and are dropped: a"b c"d gives the one word ab
        // cd.
        while (*p != '\0' && (quoted || *p != ' ')) {
            char c = *p++;
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            // This is the second round of unescaping: \\$ in the value arrives here as \$ and
            // gives $.
            if (quoted && c == '\\') {
                if (*p == '\0' || std::strchr("\"`$\\", *p) == nullptr) {
                    return false;
                }
                c = *p++;
            }
            if (n + 1 >= kExecWordSize) {
                return false;
            }
            word[n++] = c;
        }
        if (quoted) {
            return false;
        }
        word[n] = '\0';
        // The files code is not counted, so the next word overwrites its slot. For "app %f -x" the
        // words are app and -x, with filesAt 1. Later files codes are dropped.
        if (IsFilesCode(word)) {
            if (out->filesAt < 0) {
                out->filesAt = out->wordCount;
            }
            continue;
        }
        if (!WithoutCodes(word)) {
            return false;
        }
        // A word left empty, such as %i, is not counted either.
        if (word[0] != '\0') {
            ++out->wordCount;
        }
    }
}
