// Bounded copy and append: the only way the program's code fills a fixed buffer.
#include "text/bounded_text.h"

#include <cstring>

bool AppendBytes(char* out, size_t size, const char* text, size_t count) {
    size_t used = std::strlen(out);
    if (used >= size || count > size - 1 - used) {
        return false;
    }
    std::memcpy(out + used, text, count);
    out[used + count] = '\0';
    return true;
}

bool AppendText(char* out, size_t size, const char* text) {
    return AppendBytes(out, size, text, std::strlen(text));
}

bool CopyText(char* out, size_t size, const char* text) {
    size_t length = std::strlen(text);
    if (size == 0 || length > size - 1) {
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}
