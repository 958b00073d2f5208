// Fuzzes the profile (INI) engine (profile/ini_file.h) on any file's bytes.
//
// Input: the options byte (bit 0: lead bytes; bits 1-7: a read buffer size),
// then a section name, a key and a value, each ended by a NUL, then the file's
// bytes (NULs and all), in a heap block of exactly their size. Properties:
//   - the lines from IniFirstLine on cover the file, each ending at a line
//     end (LF, CR or CR LF) or the file's end; a blank line is white space
//     alone; names and values lie within their line, trimmed and then ended
//     at their first NUL; a key's '=' is the first of its text; a header's
//     text begins with '[';
//   - a key found by FindIniKey is one of those lines, with the name asked;
//   - CopyProfileValue gives the value without one pair of matching quotes,
//     whole when it fits, else cut at a character boundary where the next
//     character would not fit;
//   - ProfileDefaultLength drops trailing spaces only, never the first byte;
//     ParseProfileInt reads back any 32-bit number written in decimal;
//   - BuildIniWrite either refuses for a reason its contract names (a line
//     end in a name or the value, '=' in the key, a key or key line that
//     reads as a header, a section name that ends with a lead byte alone, a
//     key that begins with a byte-order mark's bytes), or gives a file in
//     which the key reads back as the value (trimmed) and every other key of
//     the file reads as before.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "platform/platform.h"
#include "profile/ini_file.h"
#include "text/lead_byte_walk.h"

namespace {

int IsWhite(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
int IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string Span(const char* bytes, IniSpan span) {
    return std::string(bytes + span.start, span.end - span.start);
}

void CheckTrimmedName(const char* bytes, IniSpan span, const IniLine& line) {
    FUZZ_CHECK(line.start <= span.start && span.start <= span.end && span.end <= line.end);
    FUZZ_CHECK(std::memchr(bytes + span.start, '\0', span.end - span.start) == nullptr);
    // Trimmed first, then ended at a NUL: white space may stand before the NUL.
    if (span.end > span.start) {
        FUZZ_CHECK(!IsWhite(bytes[span.start]));
        FUZZ_CHECK(!IsWhite(bytes[span.end - 1]) || bytes[span.end] == '\0');
    }
}

// Every line of the file, checked; the key lines as (section, key) names.
struct NamedKey {
    std::string section;
    std::string key;
};

std::vector<NamedKey> CheckLines(const char* bytes, size_t size) {
    std::vector<NamedKey> keys;
    std::string section;
    size_t at = IniFirstLine(bytes, size);
    FUZZ_CHECK(at == 0 || (at == 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0));
    IniLine line;
    while (ReadIniLine(bytes, size, at, &line)) {
        FUZZ_CHECK(line.start == at && at < line.next);
        FUZZ_CHECK(line.start <= line.end && line.end <= line.next && line.next <= size);
        for (size_t i = line.start; i < line.end; ++i) {
            FUZZ_CHECK(!IsLineEnd(bytes[i]));
        }
        if (line.end == line.next) {
            FUZZ_CHECK(line.end == size);
        } else {
            std::string lineEnd(bytes + line.end, line.next - line.end);
            FUZZ_CHECK(lineEnd == "\n" || lineEnd == "\r" || lineEnd == "\r\n");
            FUZZ_CHECK(lineEnd != "\r" || line.next == size || bytes[line.next] != '\n');
        }
        size_t text = line.start;
        while (text < line.end && IsWhite(bytes[text])) {
            ++text;
        }
        if (line.kind == kIniBlank) {
            FUZZ_CHECK(text == line.end);
        } else if (line.kind == kIniSection) {
            FUZZ_CHECK(bytes[text] == '[');
            CheckTrimmedName(bytes, line.name, line);
            section = Span(bytes, line.name);
        } else {
            FUZZ_CHECK(line.kind == kIniKey && text < line.end);
            CheckTrimmedName(bytes, line.name, line);
            if (line.hasValue) {
                FUZZ_CHECK(bytes[line.equals] == '=');
                FUZZ_CHECK(std::memchr(bytes + text, '=', line.equals - text) == nullptr);
                FUZZ_CHECK(line.name.end <= line.equals && line.equals < line.value.start);
                CheckTrimmedName(bytes, line.value, line);
            }
            keys.push_back({section, Span(bytes, line.name)});
        }
        at = line.next;
    }
    FUZZ_CHECK(at == size);
    return keys;
}

// text without the white space and line ends a name is trimmed of.
std::string Trimmed(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && (IsWhite(text[start]) || IsLineEnd(text[start]))) {
        ++start;
    }
    while (end > start && (IsWhite(text[end - 1]) || IsLineEnd(text[end - 1]))) {
        --end;
    }
    return text.substr(start, end - start);
}

// The value a read gives for section and key: "" with found 0 when there is
// none (missing, or a key without '=').
struct Read {
    int found;
    std::string value;
    size_t line;  // where its line begins, when found
};

Read ReadValue(const char* bytes, size_t size, const std::string& section, const std::string& key) {
    IniLookup lookup;
    FindIniKey(bytes, size, section.c_str(), key.c_str(), &lookup);
    if (!lookup.keyFound) {
        return {0, "", 0};
    }
    const IniLine& line = lookup.keyLine;
    FUZZ_CHECK(line.kind == kIniKey && line.next <= size);
    IniLine again;
    FUZZ_CHECK(ReadIniLine(bytes, size, line.start, &again) == 1);
    FUZZ_CHECK(again.end == line.end && again.name.start == line.name.start &&
               again.name.end == line.name.end);
    const std::string name = Span(bytes, line.name);
    const std::string asked = Trimmed(key);
    if (IsAscii(name) && IsAscii(asked)) {
        FUZZ_CHECK(name.size() == asked.size());
        for (size_t i = 0; i < name.size(); ++i) {
            FUZZ_CHECK(std::tolower(static_cast<unsigned char>(name[i])) ==
                       std::tolower(static_cast<unsigned char>(asked[i])));
        }
    }
    if (!line.hasValue) {
        return {0, "", line.start};
    }
    return {1, Span(bytes, line.value), line.start};
}

void CheckCopy(const std::string& value, size_t outSize) {
    std::string unquoted = value;
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        unquoted = value.substr(1, value.size() - 2);
    }
    HeapText in(value);
    HeapText out(std::string(outSize - 1, '-'));
    CopyProfileValue(in.get(), value.size(), out.get(), outSize);
    std::string copied(out.get());
    FUZZ_CHECK(copied.size() <= outSize - 1);
    if (unquoted.size() <= outSize - 1) {
        FUZZ_CHECK(copied == unquoted);
        return;
    }
    FUZZ_CHECK(unquoted.compare(0, copied.size(), copied) == 0);
    // Cut at a character boundary, where the next character does not fit.
    size_t boundary = 0;
    while (boundary < copied.size()) {
        boundary += CharacterLength(unquoted.c_str(), boundary);
    }
    FUZZ_CHECK(boundary == copied.size());
    if (copied.size() < unquoted.size()) {
        FUZZ_CHECK(copied.size() + CharacterLength(unquoted.c_str(), copied.size()) > outSize - 1);
    }
}


int EndsWithLoneLeadByte(const std::string& text) { return WithoutLoneLeadByte(text) != text; }

// The reasons the contract gives for refusing a write.
int MayBeRefused(const std::string& section, const std::string& key, const std::string& value) {
    const std::string all = section + key + value;
    if (all.find_first_of("\r\n") != std::string::npos || key.find('=') != std::string::npos) {
        return 1;
    }
    const std::string keyName = Trimmed(key);
    // The key's line "key=value" read as a header: it begins with '[' and
    // holds a later ']'.
    const std::string keyLine = keyName + "=" + value;
    if (!keyName.empty() && keyName[0] == '[' && keyLine.find(']', 1) != std::string::npos) {
        return 1;
    }
    // A key that begins with the bytes of a UTF-8 byte-order mark, written at
    // the file's start, would read as the mark and a shorter key.
    return EndsWithLoneLeadByte(Trimmed(section)) || keyName.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

void CheckWrite(const FileBytes& file, const std::vector<NamedKey>& keys,
                const std::string& section, const std::string& key, const std::string& value) {
    char* written = nullptr;
    size_t writtenSize = 0;
    int result = BuildIniWrite(file.bytes, file.size, section.c_str(), key.c_str(), value.c_str(),
                               &written, &writtenSize);
    if (result == 0) {
        FUZZ_CHECK(MayBeRefused(section, key, value));
        return;
    }
    FUZZ_CHECK(result == 1);
    std::string after(written, writtenSize);
    std::free(written);
    FileBytes newFile(after);
    CheckLines(newFile.bytes, newFile.size);
    Read own = ReadValue(newFile.bytes, newFile.size, section, key);
    FUZZ_CHECK(own.found && own.value == Trimmed(value));
    // A sample of the other keys, spread over the file, keeps each run short.
    const size_t step = keys.size() / 64 + 1;
    for (size_t i = 0; i < keys.size(); i += step) {
        const NamedKey& other = keys[i];
        Read now = ReadValue(newFile.bytes, newFile.size, other.section, other.key);
        if (now.found && now.line == own.line) {
            continue;  // the key written, under a name that compares equal
        }
        Read before = ReadValue(file.bytes, file.size, other.section, other.key);
        FUZZ_CHECK(before.found == now.found && before.value == now.value);
    }
}

// The input's three names and the file's bytes after them.
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileInput input = ReadFuzzFileInput(data, size, 3);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const std::string& section = input.names[0];
    const std::string& key = input.names[1];
    const std::string& value = input.names[2];
    FileBytes file(input.file);

    std::vector<NamedKey> keys = CheckLines(file.bytes, file.size);
    Read asked = ReadValue(file.bytes, file.size, section, key);
    size_t outSize = (input.options >> 1) + 1;
    CheckCopy(asked.found ? asked.value : value, outSize);

    size_t defaultLength = ProfileDefaultLength(value.c_str());
    FUZZ_CHECK(defaultLength <= value.size() && (value.empty() || defaultLength >= 1));
    for (size_t i = defaultLength; i < value.size(); ++i) {
        FUZZ_CHECK(value[i] == ' ');
    }
    int32_t number = 0;
    std::memcpy(&number, value.data(), value.size() < 4 ? value.size() : 4);
    FUZZ_CHECK(ParseProfileInt(std::to_string(number).c_str()) == number);
    HeapText text(value);
    ParseProfileInt(text.get());

    CheckWrite(file, keys, section, key, value);
    return 0;
}
