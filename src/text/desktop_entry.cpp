// The key-file rules of desktop entries (desktop_entry.h).
#include "text/desktop_entry.h"

#include <cstring>

#include "text/ascii.h"

namespace {

// The parts of a locale name: each a start and a length within it.
struct LocaleParts {
    const char* text;
    size_t language, territory, codeset, modifier;  // lengths, with their '_', '.', '@'
};

LocaleParts SplitLocale(const char* text, size_t length) {
    LocaleParts parts = {text, 0, 0, 0, 0};
    size_t i = 0;
    auto partUntil = [&](const char* stops) {
        const size_t start = i;
        while (i < length && (i == start || std::strchr(stops, text[i]) == nullptr)) {
            ++i;
        }
        return i - start;
    };
    parts.language = partUntil("_.@");
    if (i < length && text[i] == '_') {
        parts.territory = partUntil(".@");
    }
    if (i < length && text[i] == '.') {
        parts.codeset = partUntil("@");
    }
    if (i < length && text[i] == '@') {
        parts.modifier = partUntil("");
    }
    return parts;
}

bool Matches(const char* locale, size_t length, const char* part, size_t partLength,
             size_t* at) {
    if (*at + partLength > length || std::memcmp(locale + *at, part, partLength) != 0) {
        return false;
    }
    *at += partLength;
    return true;
}

// true when locale is the name that parts make with the parts of mask
// (1: the codeset, 2: the territory, 4: the modifier).
bool IsVariant(const char* locale, size_t length, const LocaleParts& parts, int mask) {
    const char* p = parts.text;
    size_t at = 0;
    return Matches(locale, length, p, parts.language, &at) &&
           ((mask & 2) == 0 ||
            Matches(locale, length, p + parts.language, parts.territory, &at)) &&
           ((mask & 1) == 0 ||
            Matches(locale, length, p + parts.language + parts.territory, parts.codeset, &at)) &&
           ((mask & 4) == 0 ||
            Matches(locale, length, p + parts.language + parts.territory + parts.codeset,
                    parts.modifier, &at)) &&
           at == length;
}

}  // namespace

bool UnescapeDesktopValue(const char* value, char* out, size_t size) {
    size_t n = 0;
    auto put = [&](char c) {
        if (n + 1 >= size) {
            return false;
        }
        out[n++] = c;
        return true;
    };
    for (const char* p = value; *p != '\0'; ++p) {
        bool fits = true;
        if (*p != '\\') {
            fits = put(*p);
        } else if (p[1] == '\0') {
            break;
        } else {
            ++p;
            switch (*p) {
                case 's': fits = put(' '); break;
                case 'n': fits = put('\n'); break;
                case 't': fits = put('\t'); break;
                case 'r': fits = put('\r'); break;
                case '\\': fits = put('\\'); break;
                default: fits = put('\\') && put(*p); break;
            }
        }
        if (!fits) {
            if (size > 0) {
                out[0] = '\0';
            }
            return false;
        }
    }
    if (size == 0) {
        return false;
    }
    out[n] = '\0';
    return true;
}

bool DesktopBooleanIsTrue(const char* value) {
    size_t length = std::strlen(value);
    while (length > 0 && IsBlank(value[length - 1])) {
        --length;
    }
    return (length == 4 && std::memcmp(value, "true", 4) == 0) ||
           (length == 1 && value[0] == '1');
}

bool IsKeyOrTranslation(const char* key, const char* baseKey, const char** locale,
                        size_t* localeLength) {
    const size_t baseLength = std::strlen(baseKey);
    if (std::strncmp(key, baseKey, baseLength) != 0) {
        return false;
    }
    const char* rest = key + baseLength;
    *locale = rest;
    *localeLength = 0;
    if (*rest == '\0') {
        return true;
    }
    const size_t length = std::strlen(rest);
    if (rest[0] != '[' || length < 3 || rest[length - 1] != ']') {
        return false;
    }
    *locale = rest + 1;
    *localeLength = length - 2;
    return true;
}

int DesktopLocaleRank(const char* locale, size_t length, const char* languages) {
    int rank = 0;
    for (const char* entry = languages; entry != nullptr && *entry != '\0';) {
        const char* end = std::strchr(entry, ':');
        const size_t entryLength = end != nullptr ? static_cast<size_t>(end - entry)
                                                  : std::strlen(entry);
        if (entryLength > 0) {
            const LocaleParts parts = SplitLocale(entry, entryLength);
            const int present = (parts.codeset > 0 ? 1 : 0) | (parts.territory > 0 ? 2 : 0) |
                                (parts.modifier > 0 ? 4 : 0);
            for (int mask = 7; mask >= 0; --mask) {
                if ((mask & ~present) != 0) {
                    continue;
                }
                if (IsVariant(locale, length, parts, mask)) {
                    return rank;
                }
                ++rank;
            }
        }
        entry = end != nullptr ? end + 1 : nullptr;
    }
    return -1;
}
