// JSON lines for pondel-check's --json output: one object per line, texts
// converted to UTF-8 from the character set of their kind (the system's, or
// the program's fixed texts').
#ifndef PONDEL_CHECK_JSON_TEXT_H
#define PONDEL_CHECK_JSON_TEXT_H

#include <string>
#include <vector>

#include "platform/platform.h"

// One JSON object being written: {"kind": ..., fields...}.
struct JsonLine {
    std::string text;
};

void JsonBegin(JsonLine* line, const char* kind);
void JsonText(JsonLine* line, const char* name, const std::string& value, TextKind kind = kSystemText);
// A text field, or null when value is "".
void JsonTextOrNull(JsonLine* line, const char* name, const std::string& value);
void JsonNumber(JsonLine* line, const char* name, long long value);
void JsonBool(JsonLine* line, const char* name, int value);
void JsonNull(JsonLine* line, const char* name);
void JsonTexts(JsonLine* line, const char* name, const std::vector<std::string>& values);
void JsonTextLists(JsonLine* line, const char* name,
                   const std::vector<std::vector<std::string>>& lists);
void JsonNumbers(JsonLine* line, const char* name, const std::vector<int>& values);
// A field whose value is already JSON.
void JsonRaw(JsonLine* line, const char* name, const std::string& json);
// Ends the object and appends it, with its line end, to out.
void JsonEnd(JsonLine* line, std::string* out);

// text as a JSON string (quotes included).
std::string JsonString(const std::string& text, TextKind kind = kSystemText);

#endif
