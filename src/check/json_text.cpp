// JSON lines: texts are made UTF-8 first, then escaped: the quote, the
// backslash and every control character, C0 (U+0000-U+001F), DEL and C1
// (U+0080-U+009F, two bytes in UTF-8), so that a line shown on a terminal
// cannot drive it, and the bidirectional controls (text/bidi_controls.h),
// so that it cannot reorder what it shows; every other byte passes as it is.
#include "check/json_text.h"

#include <cstdio>

#include "check/check_system.h"
#include "text/bidi_controls.h"

namespace {

void Name(JsonLine* line, const char* name) {
    line->text += ',';
    line->text += JsonString(name);
    line->text += ':';
}

// The code of the control character that begins at utf8[i], *length its
// bytes; -1 when none begins there.
int ControlAt(const std::string& utf8, size_t i, size_t* length) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) {
        *length = 1;
        return c;
    }
    const unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
        *length = 2;
        return next;
    }
    const size_t bidi = Utf8BidiControlLength(utf8.data(), utf8.size(), i);
    if (bidi == 0) {
        return -1;
    }
    // Two bytes 110xxxxx 10xxxxxx, or three 1110xxxx 10xxxxxx 10xxxxxx.
    int code = c & (bidi == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < bidi; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    *length = bidi;
    return code;
}

}  // namespace

std::string JsonString(const std::string& text, TextKind kind) {
    std::string utf8;
    AppendUtf8(&utf8, text.c_str(), kind);
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        size_t length = 1;
        int control = ControlAt(utf8, i, &length);
        if (utf8[i] == '"' || utf8[i] == '\\') {
            out += '\\';
            out += utf8[i];
        } else if (control == '\n' || control == '\r' || control == '\t') {
            out += control == '\n' ? "\\n" : control == '\r' ? "\\r" : "\\t";
        } else if (control >= 0) {
            // Every code escaped here lies below U+10000: four digits.
            char escaped[16];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(control) & 0xFFFFu);
            out += escaped;
            i += length - 1;
        } else {
            out += utf8[i];
        }
    }
    out += '"';
    return out;
}

void JsonBegin(JsonLine* line, const char* kind) {
    line->text = "{\"kind\":" + JsonString(kind);
}

void JsonText(JsonLine* line, const char* name, const std::string& value, TextKind kind) {
    Name(line, name);
    line->text += JsonString(value, kind);
}

void JsonTextOrNull(JsonLine* line, const char* name, const std::string& value) {
    if (value.empty()) {
        JsonNull(line, name);
    } else {
        JsonText(line, name, value);
    }
}

void JsonNumber(JsonLine* line, const char* name, long long value) {
    Name(line, name);
    line->text += std::to_string(value);
}

void JsonBool(JsonLine* line, const char* name, int value) {
    Name(line, name);
    line->text += value ? "true" : "false";
}

void JsonNull(JsonLine* line, const char* name) {
    Name(line, name);
    line->text += "null";
}

void JsonTexts(JsonLine* line, const char* name, const std::vector<std::string>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        json += (i > 0 ? "," : "") + JsonString(values[i]);
    }
    JsonRaw(line, name, json + "]");
}

void JsonTextLists(JsonLine* line, const char* name,
                   const std::vector<std::vector<std::string>>& lists) {
    std::string json = "[";
    for (size_t i = 0; i < lists.size(); ++i) {
        json += i > 0 ? ",[" : "[";
        for (size_t j = 0; j < lists[i].size(); ++j) {
            json += (j > 0 ? "," : "") + JsonString(lists[i][j]);
        }
        json += "]";
    }
    JsonRaw(line, name, json + "]");
}

void JsonNumbers(JsonLine* line, const char* name, const std::vector<int>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        json += (i > 0 ? "," : "") + std::to_string(values[i]);
    }
    JsonRaw(line, name, json + "]");
}

void JsonRaw(JsonLine* line, const char* name, const std::string& json) {
    Name(line, name);
    line->text += json;
}

void JsonEnd(JsonLine* line, std::string* out) {
    *out += line->text;
    *out += "}\n";
}
