// The line reader is the POSIX profile engine's own (ReadIniLine), the model of
// the Win32 profile functions that the differential tests hold it to, so a
// finding's line is the line the reads take.
#include "check/findings/settings_lines.h"

#include "profile/ini_file.h"

namespace {

std::string Span(const std::string& bytes, IniSpan span) {
    return bytes.substr(span.start, span.end - span.start);
}

}  // namespace

void ReadSettingsLines(const std::string& bytes, SettingsLines* out) {
    out->sections.clear();
    out->sections.push_back({0, "", 0, {}});
    const char* data = bytes.data();
    IniLine line;
    int number = 1;
    for (size_t at = IniFirstLine(data, bytes.size()); ReadIniLine(data, bytes.size(), at, &line);
         at = line.next, ++number) {
        if (line.kind == kIniSection) {
            SectionLines section{number, Span(bytes, line.name), 0, {}};
            section.firstOfName = static_cast<int>(out->sections.size());
            for (size_t s = 0; s < out->sections.size(); ++s) {
                if (SameName(out->sections[s].name, section.name)) {
                    section.firstOfName = static_cast<int>(s);
                    break;
                }
            }
            out->sections.push_back(section);
        } else if (line.kind == kIniKey) {
            KeyLine key{number, Span(bytes, line.name), line.hasValue, ""};
            if (line.hasValue) {
                std::string value = Span(bytes, line.value);
                std::vector<char> read(value.size() + 1);
                CopyProfileValue(value.data(), value.size(), read.data(), read.size());
                key.value = read.data();
            }
            out->sections.back().keys.push_back(key);
        }
    }
}

bool SameName(const std::string& a, const std::string& b) {
    return IniNamesEqual(a.data(), a.size(), b.data(), b.size());
}

const SectionLines* FindSection(const SettingsLines& lines, const std::string& name) {
    for (const SectionLines& section : lines.sections) {
        if (SameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const KeyLine* FindKey(const SettingsLines& lines, const std::string& section,
                       const std::string& key) {
    const SectionLines* found = FindSection(lines, section);
    if (found == nullptr) {
        return nullptr;
    }
    for (const KeyLine& line : found->keys) {
        if (SameName(line.name, key)) {
            return &line;
        }
    }
    return nullptr;
}

int LineOf(const SettingsLines& lines, const std::string& section, const std::string& key) {
    const KeyLine* found = key.empty() ? nullptr : FindKey(lines, section, key);
    if (found != nullptr) {
        return found->line;
    }
    const SectionLines* header = FindSection(lines, section);
    return header != nullptr ? header->line : 0;
}
