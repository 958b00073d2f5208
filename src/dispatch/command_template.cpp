// The placeholder search and the command line. The search differs from the
// usual lead-byte walk: it keeps a skip flag that any backslash or lead byte
// sets, so "\$P" is no placeholder.
#include "dispatch/command_template.h"

#include <cstring>

#include "platform/platform.h"
#include "text/bounded_text.h"

long FindPlaceholder(const char* commandTemplate) {
    int skip = 0;
    for (size_t i = 0; commandTemplate[i] != '\0'; ++i) {
        unsigned char byte = static_cast<unsigned char>(commandTemplate[i]);
        if (IsLeadByte(byte) || byte == '\\') {
            skip = 1;
        } else if (skip) {
            skip = 0;
        } else if (byte == '$' && commandTemplate[i + 1] == 'P') {
            return static_cast<long>(i);
        }
    }
    return -1;
}

bool BuildCommandLine(const char* commandTemplate, const char* list, char* out, size_t size) {
    out[0] = '\0';
    long at = FindPlaceholder(commandTemplate);
    bool fits;
    if (at >= 0) {
        fits = AppendBytes(out, size, commandTemplate, static_cast<size_t>(at)) &&
               AppendText(out, size, list) && AppendText(out, size, commandTemplate + at + 2);
    } else {
        fits = AppendText(out, size, commandTemplate) &&
               (commandTemplate[0] == '\0' || AppendText(out, size, " ")) &&
               AppendText(out, size, list);
    }
    if (!fits) {
        out[0] = '\0';
    }
    return fits;
}

ListPlace PlaceOfList(const char* commandTemplate, const char* list) {
    const long at = FindPlaceholder(commandTemplate);
    const size_t appended = std::strlen(commandTemplate) + (commandTemplate[0] != '\0' ? 1 : 0);
    const size_t start = at >= 0 ? static_cast<size_t>(at) : appended;
    return {start, std::strlen(list)};
}
