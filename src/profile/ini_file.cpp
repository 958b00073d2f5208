// The profile (INI) engine: the file's grammar is told in ini_file.h. Every
// function works on the file's bytes with explicit lengths, so NUL bytes and
// lines of any length are just bytes.
#include "profile/ini_file.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Trims white space from both ends of [start, end) and ends it at its first NUL.
IniSpan Trimmed(const char* bytes, size_t start, size_t end) {
    while (start < end && IsSpace(bytes[start])) ++start;
    while (end > start && IsSpace(bytes[end - 1])) --end;
    const void* nul = std::memchr(bytes + start, '\0', end - start);
    if (nul != nullptr) end = static_cast<size_t>(static_cast<const char*>(nul) - bytes);
    return {start, end};
}

// The length of the character at bytes[i] within [i, end): 2 for a lead byte
// with a byte after it, else 1. No code page has a lead byte below 0x80, and
// names are mostly ASCII: those bytes need not ask.
size_t CharLength(const char* bytes, size_t i, size_t end) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    return byte >= 0x80 && i + 1 < end && IsLeadByte(byte) ? 2 : 1;
}

// The index of the last ']' of [start, end) that is a character of its own;
// end when there is none.
size_t LastClosingBracket(const char* bytes, size_t start, size_t end) {
    size_t found = end;
    for (size_t i = start; i < end; i += CharLength(bytes, i, end)) {
        if (bytes[i] == ']') found = i;
    }
    return found;
}

// Names equal without regard to ASCII case; double-byte characters exactly.
bool NamesEqual(const char* a, size_t aLength, const char* b, size_t bLength) {
    if (aLength != bLength) return false;
    size_t i = 0;
    while (i < aLength) {
        size_t length = CharLength(a, i, aLength);
        if (length == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

bool NameMatches(const char* bytes, IniSpan name, const char* wanted, IniSpan wantedName) {
    return NamesEqual(bytes + name.start, name.end - name.start, wanted + wantedName.start,
                      wantedName.end - wantedName.start);
}

// The first line end of the file; CR LF when it has none.
void FileLineEnd(const char* bytes, size_t size, const char** lineEnd, size_t* length) {
    *lineEnd = "\r\n";
    *length = 2;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            *lineEnd = "\n";
            *length = 1;
            return;
        }
        if (bytes[i] == '\r') {
            int crlf = i + 1 < size && bytes[i + 1] == '\n';
            *lineEnd = crlf ? "\r\n" : "\r";
            *length = crlf ? 2 : 1;
            return;
        }
    }
}

// A growing output buffer; a failed allocation sticks and is reported once.
struct Output {
    char* bytes;
    size_t size;
    size_t capacity;
    bool failed;
};

void Append(Output* out, const char* bytes, size_t length) {
    if (out->failed || length == 0) return;
    if (out->size + length > out->capacity) {
        size_t capacity = out->capacity * 2 > out->size + length ? out->capacity * 2
                                                                 : out->size + length;
        char* grown = static_cast<char*>(std::realloc(out->bytes, capacity));
        if (grown == nullptr) {
            out->failed = true;
            return;
        }
        out->bytes = grown;
        out->capacity = capacity;
    }
    std::memcpy(out->bytes + out->size, bytes, length);
    out->size += length;
}

void AppendText(Output* out, const char* text) { Append(out, text, std::strlen(text)); }

}  // namespace

IniSpan IniTrimmedName(const char* bytes, size_t start, size_t end) {
    return Trimmed(bytes, start, end);
}

bool IniNamesEqual(const char* a, size_t aLength, const char* b, size_t bLength) {
    return NamesEqual(a, aLength, b, bLength);
}

// FNV-1a over the name as NamesEqual sees it: single bytes folded, the two
// bytes of a double-byte character as they are.
uint32_t IniNameHash(const char* name, size_t length) {
    const uint32_t kPrime = 16777619u;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        if (CharLength(name, i, length) == 2) {
            hash = (hash ^ static_cast<unsigned char>(name[i])) * kPrime;
            ++i;
            hash = (hash ^ static_cast<unsigned char>(name[i])) * kPrime;
        } else {
            hash = (hash ^ static_cast<unsigned char>(FoldAscii(name[i]))) * kPrime;
        }
    }
    return hash;
}

size_t IniFirstLine(const char* bytes, size_t size) {
    return size >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0 ? 3 : 0;
}

bool ReadIniLine(const char* bytes, size_t size, size_t at, IniLine* line) {
    if (at >= size) return false;
    size_t end = at;
    while (end < size && !IsLineEnd(bytes[end])) ++end;
    size_t next = end;
    if (next < size) {
        bool crlf = bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n';
        next += crlf ? 2 : 1;
    }

    *line = IniLine{at, end, next, kIniBlank, {at, at}, false, 0, {at, at}};
    size_t textStart = at;
    while (textStart < end && IsSpace(bytes[textStart])) ++textStart;
    if (textStart == end) return true;

    if (bytes[textStart] == '[') {
        size_t closing = LastClosingBracket(bytes, textStart + 1, end);
        if (closing < end) {
            line->kind = kIniSection;
            line->name = Trimmed(bytes, textStart + 1, closing);
            return true;
        }
    }
    line->kind = kIniKey;
    const void* equals = std::memchr(bytes + textStart, '=', end - textStart);
    if (equals == nullptr) {
        line->name = Trimmed(bytes, textStart, end);
        return true;
    }
    line->equals = static_cast<size_t>(static_cast<const char*>(equals) - bytes);
    line->hasValue = true;
    line->name = Trimmed(bytes, textStart, line->equals);
    line->value = Trimmed(bytes, line->equals + 1, end);
    return true;
}

void FindIniKey(const char* bytes, size_t size, const char* section, const char* key,
                IniLookup* lookup) {
    const IniSpan sectionName = Trimmed(section, 0, std::strlen(section));
    const IniSpan keyName = Trimmed(key, 0, std::strlen(key));
    const size_t first = IniFirstLine(bytes, size);
    // The lines before the first header are the section with the empty name.
    bool inSection = sectionName.start == sectionName.end;
    *lookup = IniLookup{inSection, first, false, false, IniLine{}};
    IniLine line;
    for (size_t at = first; ReadIniLine(bytes, size, at, &line); at = line.next) {
        if (line.kind == kIniSection) {
            if (inSection) return;  // the end of the first section of the name
            inSection = NameMatches(bytes, line.name, section, sectionName);
            lookup->sectionFound = inSection;
        }
        if (!inSection || line.kind == kIniBlank) continue;
        lookup->sectionEnd = line.next;
        lookup->sectionEndNeedsLineEnd = line.next == line.end;
        if (line.kind == kIniKey && NameMatches(bytes, line.name, key, keyName)) {
            lookup->keyFound = true;
            lookup->keyLine = line;
            return;
        }
    }
}

void CopyProfileValue(const char* value, size_t length, char* out, size_t outSize) {
    if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0]) {
        ++value;
        length -= 2;
    }
    // A value that fits is copied whole; one that does not is cut before the
    // character that would not fit.
    size_t used = length < outSize ? length : 0;
    while (used < length) {
        size_t charLength = CharLength(value, used, length);
        if (used + charLength > outSize - 1) break;
        used += charLength;
    }
    std::memcpy(out, value, used);
    out[used] = '\0';
}

size_t ProfileDefaultLength(const char* def) {
    size_t length = std::strlen(def);
    while (length > 1 && def[length - 1] == ' ') --length;
    return length;
}

int32_t ParseProfileInt(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != '\0' && *p <= ' ') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) magnitude = magnitude * 10u + (*p - '0');
    uint32_t bits = negative ? 0u - magnitude : magnitude;
    int32_t result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

bool IniReadsBack(const char* bytes, size_t size, const char* section, const char* key,
                  const char* value) {
    IniLookup lookup;
    FindIniKey(bytes, size, section, key, &lookup);
    if (!lookup.keyFound || !lookup.keyLine.hasValue) return false;
    const IniSpan wanted = Trimmed(value, 0, std::strlen(value));
    const IniSpan found = lookup.keyLine.value;
    const size_t length = wanted.end - wanted.start;
    return found.end - found.start == length &&
           std::memcmp(bytes + found.start, value + wanted.start, length) == 0;
}

bool BuildIniSplice(const char* bytes, size_t size, const char* section, const char* key,
                    const char* value, IniSplice* splice) {
    IniLookup lookup;
    FindIniKey(bytes, size, section, key, &lookup);
    const char* lineEnd;
    size_t lineEndLength;
    FileLineEnd(bytes, size, &lineEnd, &lineEndLength);
    const IniSpan sectionName = Trimmed(section, 0, std::strlen(section));
    const IniSpan keyName = Trimmed(key, 0, std::strlen(key));

    Output out = {nullptr, 0, 0, false};
    if (lookup.keyFound) {
        // The line keeps its name as written and its line end; the value after
        // the '=' is replaced.
        const IniLine& line = lookup.keyLine;
        splice->start = line.hasValue ? line.equals + 1 : line.name.end;
        splice->end = line.end;
        if (!line.hasValue) Append(&out, "=", 1);
        AppendText(&out, value);
    } else {
        const size_t at = lookup.sectionFound ? lookup.sectionEnd : size;
        const bool needsLineEnd =
            lookup.sectionFound ? lookup.sectionEndNeedsLineEnd
                                : size > IniFirstLine(bytes, size) && !IsLineEnd(bytes[size - 1]);
        splice->start = at;
        splice->end = at;
        if (needsLineEnd) Append(&out, lineEnd, lineEndLength);
        if (!lookup.sectionFound) {
            Append(&out, "[", 1);
            Append(&out, section + sectionName.start, sectionName.end - sectionName.start);
            Append(&out, "]", 1);
            Append(&out, lineEnd, lineEndLength);
        }
        Append(&out, key + keyName.start, keyName.end - keyName.start);
        Append(&out, "=", 1);
        AppendText(&out, value);
        Append(&out, lineEnd, lineEndLength);
    }
    if (out.failed) {
        std::free(out.bytes);
        return false;
    }
    splice->text = out.bytes;
    splice->length = out.size;
    return true;
}

bool BuildIniWrite(const char* bytes, size_t size, const char* section, const char* key,
                   const char* value, char** result, size_t* resultSize) {
    IniSplice splice;
    if (!BuildIniSplice(bytes, size, section, key, value, &splice)) return false;
    Output out = {nullptr, 0, 0, false};
    Append(&out, bytes, splice.start);
    Append(&out, splice.text, splice.length);
    Append(&out, bytes + splice.end, size - splice.end);
    std::free(splice.text);
    if (out.failed || !IniReadsBack(out.bytes, out.size, section, key, value)) {
        std::free(out.bytes);
        return false;
    }
    *result = out.bytes;
    *resultSize = out.size;
    return true;
}
