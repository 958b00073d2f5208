// The start of a path's last component, walked with the lead-byte rule so that
// the second byte of a double-byte character is never taken for a separator.
#include "text/file_name_start.h"

#include "text/lead_byte_walk.h"

size_t FileNameStart(const char* text) {
    size_t start = 0;
    size_t previous = 0;
    for (size_t i = 0; text[i] != '\0'; i += CharacterLength(text, i)) {
        if (text[i] == '\\' || text[i] == '/') {
            previous = start;
            start = i + 1;
        }
    }
    return text[start] == '\0' ? previous : start;
}
