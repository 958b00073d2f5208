// The growing text of growing_text.h.
#include "text/growing_text.h"

#include <cstdlib>
#include <cstring>

void AppendGrowingBytes(GrowingText* text, const char* bytes, size_t count) {
    if (text->failed) {
        return;
    }
    if (text->length + count + 1 > text->capacity) {
        size_t capacity = text->capacity > 0 ? text->capacity : 64;
        while (capacity < text->length + count + 1) {
            if (capacity > static_cast<size_t>(-1) / 2) {
                text->failed = true;
                return;
            }
            capacity *= 2;
        }
        char* grown = static_cast<char*>(std::realloc(text->bytes, capacity));
        if (grown == nullptr) {
            text->failed = true;
            return;
        }
        text->bytes = grown;
        text->capacity = capacity;
    }
    if (count > 0) {
        std::memcpy(text->bytes + text->length, bytes, count);
    }
    text->length += count;
    text->bytes[text->length] = '\0';
}

void AppendGrowingText(GrowingText* text, const char* more) {
    AppendGrowingBytes(text, more, std::strlen(more));
}

void AppendGrowingByte(GrowingText* text, char byte) { AppendGrowingBytes(text, &byte, 1); }

const char* GrowingTextValue(const GrowingText& text) {
    if (text.failed) {
        return nullptr;
    }
    return text.bytes != nullptr ? text.bytes : "";
}

void ReleaseGrowingText(GrowingText* text) {
    std::free(text->bytes);
    *text = kEmptyGrowingText;
}
