// Reading files of the desktops' key-file format (desktop_entry.h).
#include "text/desktop_entry.h"

#include <cstdlib>
#include <cstring>

#include "text/utf8_character.h"

namespace {

// The blanks the reader passes over around a line's text, its keys and
// values: not '\v', which the format takes for text.
bool IsKeyFileBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r'; }

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A locale's characters: ASCII letters and digits, '-', '_', '.', '@', and
// every byte of a character outside ASCII (letters of other scripts).
bool IsLocaleCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '@' || c >= 0x80;
}

// "[NAME]" with only spaces and tabs after it: NAME cut out of line.
bool ReadGroupLine(char* line, const char** name) {
    char* close = line + 1;
    while (*close != '\0' && *close != ']') {
        if (*close == '[' || IsControl(static_cast<unsigned char>(*close))) {
            return false;
        }
        ++close;
    }
    if (*close != ']' || close == line + 1) {
        return false;
    }
    for (const char* after = close + 1; *after != '\0'; ++after) {
        if (*after != ' ' && *after != '\t') {
            return false;
        }
    }
    *close = '\0';
    *name = line + 1;
    return true;
}

// A key's name, perhaps with a locale in brackets at its end.
bool IsKeyName(const char* key) {
    const char* p = key;
    while (*p != '\0' && *p != '[') {
        if (*p == ']') {
            return false;
        }
        ++p;
    }
    if (p == key || p[-1] == ' ') {
        return false;
    }
    if (*p == '\0') {
        return true;
    }
    for (++p; *p != ']'; ++p) {
        if (*p == '\0' || !IsLocaleCharacter(static_cast<unsigned char>(*p))) {
            return false;
        }
    }
    return p[1] == '\0';
}

// "KEY=VALUE": both cut out of line. false for a line of no kind.
bool ReadKeyLine(char* line, KeyFileKey* out) {
    char* equals = std::strchr(line, '=');
    if (equals == nullptr) {
        return false;
    }
    char* keyEnd = equals;
    while (keyEnd > line && IsKeyFileBlank(keyEnd[-1])) {
        --keyEnd;
    }
    *keyEnd = '\0';
    if (!IsKeyName(line)) {
        return false;
    }
    const char* value = equals + 1;
    while (IsKeyFileBlank(*value)) {
        ++value;
    }
    out->key = line;
    out->value = value;
    return true;
}

bool IsUtf8Text(const char* text) { return IsUtf8(text, std::strlen(text)); }

// The character that "\c" stands for in a string or a list, or '\0' when it
// stands for none.
char Escaped(char c) {
    switch (c) {
        case 's': return ' ';
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '\\': return '\\';
        default: return '\0';
    }
}

// One name of a ':'-separated list of languages, in its parts.
struct LocaleName {
    const char* language;
    size_t languageLength;
    const char* territory;  // after '_', null when none
    size_t territoryLength;
    const char* codeset;    // after '.', null when none
    size_t codesetLength;
    const char* modifier;   // after '@', null when none
    size_t modifierLength;
};

LocaleName SplitLocaleName(const char* name, size_t length) {
    LocaleName parts = {name, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    const char* end = name + length;
    const char* at = static_cast<const char*>(std::memchr(name, '@', length));
    if (at != nullptr) {
        parts.modifier = at + 1;
        parts.modifierLength = static_cast<size_t>(end - at - 1);
        end = at;
    }
    const char* dot = static_cast<const char*>(std::memchr(name, '.', static_cast<size_t>(end - name)));
    if (dot != nullptr) {
        parts.codeset = dot + 1;
        parts.codesetLength = static_cast<size_t>(end - dot - 1);
        end = dot;
    }
    const char* underscore =
        static_cast<const char*>(std::memchr(name, '_', static_cast<size_t>(end - name)));
    if (underscore != nullptr) {
        parts.territory = underscore + 1;
        parts.territoryLength = static_cast<size_t>(end - underscore - 1);
        end = underscore;
    }
    parts.languageLength = static_cast<size_t>(end - name);
    return parts;
}

// The value of "key[locale]" in group, locale given as its parts.
const char* TranslatedValue(const KeyFile& file, const char* group, const char* key,
                            const LocaleName& parts, bool territory, bool codeset, bool modifier) {
    const size_t keyLength = std::strlen(key);
    char* name = static_cast<char*>(std::malloc(keyLength + parts.languageLength +
                                                parts.territoryLength + parts.codesetLength +
                                                parts.modifierLength + 7));
    if (name == nullptr) {
        return nullptr;
    }
    char* out = name;
    auto put = [&out](char mark, const char* text, size_t length) {
        if (mark != '\0') {
            *out++ = mark;
        }
        std::memcpy(out, text, length);
        out += length;
    };
    put('\0', key, keyLength);
    put('[', parts.language, parts.languageLength);
    if (territory) {
        put('_', parts.territory, parts.territoryLength);
    }
    if (codeset) {
        put('.', parts.codeset, parts.codesetLength);
    }
    if (modifier) {
        put('@', parts.modifier, parts.modifierLength);
    }
    put(']', "", 0);
    *out = '\0';
    const char* value = KeyFileValue(file, group, name);
    std::free(name);
    return value;
}

}  // namespace

bool ReadKeyFile(const char* text, size_t size, KeyFile* out) {
    *out = {nullptr, nullptr, 0, nullptr};
    int lines = 1;
    for (size_t i = 0; i < size; ++i) {
        lines += text[i] == '\n' ? 1 : 0;
    }
    out->text = static_cast<char*>(std::malloc(size + 1));
    out->keys = static_cast<KeyFileKey*>(std::malloc(sizeof(KeyFileKey) * static_cast<size_t>(lines)));
    if (out->text == nullptr || out->keys == nullptr) {
        ReleaseKeyFile(out);
        return false;
    }
    std::memcpy(out->text, text, size);
    out->text[size] = '\0';
    const char* group = nullptr;
    for (size_t start = 0; start <= size;) {
        char* line = out->text + start;
        char* newline = static_cast<char*>(std::memchr(line, '\n', size - start));
        size_t end = newline != nullptr ? static_cast<size_t>(newline - out->text) : size;
        const size_t next = end + 1;
        if (newline != nullptr && end > start && out->text[end - 1] == '\r') {
            --end;
        }
        out->text[end] = '\0';
        start = next;
        while (IsKeyFileBlank(*line)) {
            ++line;
        }
        if (*line == '\0' || *line == '#') {
            continue;
        }
        bool read;
        if (*line == '[') {
            read = ReadGroupLine(line, &group);
            if (read && out->firstGroup == nullptr) {
                out->firstGroup = group;
            }
        } else {
            KeyFileKey& key = out->keys[out->keyCount];
            read = group != nullptr && ReadKeyLine(line, &key);
            if (read) {
                key.group = group;
                ++out->keyCount;
            }
        }
        if (!read) {
            ReleaseKeyFile(out);
            return false;
        }
    }
    return true;
}

void ReleaseKeyFile(KeyFile* file) {
    std::free(file->text);
    std::free(file->keys);
    *file = {nullptr, nullptr, 0, nullptr};
}

const char* KeyFileValue(const KeyFile& file, const char* group, const char* key) {
    for (int i = file.keyCount - 1; i >= 0; --i) {
        const KeyFileKey& line = file.keys[i];
        if (std::strcmp(line.key, key) == 0 && std::strcmp(line.group, group) == 0) {
            return line.value;
        }
    }
    return nullptr;
}

const char* KeyFileLocaleValue(const KeyFile& file, const char* group, const char* key,
                               const char* languages) {
    const char* list = languages != nullptr ? languages : "";
    for (const char* name = list;; ++name) {
        const char* end = std::strchr(name, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - name) : std::strlen(name);
        if (length > 0) {
            const LocaleName parts = SplitLocaleName(name, length);
            for (int modifier = parts.modifier != nullptr ? 1 : 0; modifier >= 0; --modifier) {
                for (int territory = parts.territory != nullptr ? 1 : 0; territory >= 0; --territory) {
                    for (int codeset = parts.codeset != nullptr ? 1 : 0; codeset >= 0; --codeset) {
                        const char* value = TranslatedValue(file, group, key, parts, territory == 1,
                                                            codeset == 1, modifier == 1);
                        if (value != nullptr) {
                            return value;
                        }
                    }
                }
            }
        }
        if (end == nullptr) {
            break;
        }
        name = end;
    }
    const LocaleName c = SplitLocaleName("C", 1);
    const char* value = TranslatedValue(file, group, key, c, false, false, false);
    return value != nullptr ? value : KeyFileValue(file, group, key);
}

char* KeyFileString(const char* value) {
    if (!IsUtf8Text(value)) {
        return nullptr;
    }
    char* out = static_cast<char*>(std::malloc(std::strlen(value) + 1));
    if (out == nullptr) {
        return nullptr;
    }
    size_t n = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p != '\\') {
            out[n++] = *p;
        } else if (p[1] == '\0') {
            break;
        } else if (Escaped(p[1]) != '\0') {
            out[n++] = Escaped(*++p);
        } else {
            out[n++] = '\\';
        }
    }
    out[n] = '\0';
    return out;
}

char* KeyFileList(const char* value, int* count) {
    *count = 0;
    if (!IsUtf8Text(value)) {
        return nullptr;
    }
    char* out = static_cast<char*>(std::malloc(std::strlen(value) + 2));
    if (out == nullptr) {
        return nullptr;
    }
    size_t n = 0;
    size_t itemStart = 0;
    auto endItem = [&]() {
        if (n > itemStart) {
            out[n++] = '\0';
            itemStart = n;
            ++*count;
        }
    };
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p == ';') {
            endItem();
        } else if (*p != '\\') {
            out[n++] = *p;
        } else if (p[1] == ';') {
            out[n++] = *++p;
        } else if (p[1] != '\0' && Escaped(p[1]) != '\0') {
            out[n++] = Escaped(*++p);
        } else {
            std::free(out);
            *count = 0;
            return nullptr;
        }
    }
    endItem();
    return out;
}

bool KeyFileTrue(const char* value) {
    size_t length = std::strlen(value);
    while (length > 0 && (IsKeyFileBlank(value[length - 1]) || value[length - 1] == '\n')) {
        --length;
    }
    return (length == 4 && std::memcmp(value, "true", 4) == 0) || (length == 1 && value[0] == '1');
}
