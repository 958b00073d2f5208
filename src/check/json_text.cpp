// JSON lines: texts are made UTF-8 first, then escaped (quote, backslash and
// the control bytes); every other byte passes as it is.
#include "check/json_text.h"

#include <cstdio>

#include "check/check_system.h"

namespace {

void Name(JsonLine* line, const char* name) {
    line->text += ',';
    line->text += JsonString(name);
    line->text += ':';
}

}  // namespace

std::string JsonString(const std::string& text, TextKind kind) {
    std::string utf8;
    AppendUtf8(&utf8, text.c_str(), kind);
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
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
