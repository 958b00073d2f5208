// The fuzz targets' shared input handling.
#include "fuzz_input.h"

#include "messages/message_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "text/lead_byte_walk.h"

// Cuts a fuzz input's raw bytes into an options byte and texts or names, and supplies the heap
// copies and text helpers that targets check with. A target reads its input first and then sets
// the lead-byte rule from the options, because the helpers that walk characters depend on that
// setting. A broken property ends in an abort, so no check returns to its caller after failing.
void FuzzCheckFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

FuzzInput ReadFuzzInput(const uint8_t* data, size_t size) {
    FuzzInput input{size > 0 ? data[0] : 0u, {std::string()}};
    for (size_t i = 1; i < size; ++i) {
        // Each NUL opens a new text, even next to another: after the options byte, "a", NUL, NUL,
        // "b" gives "a", "" and "b".
        if (data[i] == '\0') {
            input.texts.emplace_back();
        } else {
            input.texts.back() += static_cast<char>(data[i]);
        }
    }
    return input;
}

FuzzFileInput ReadFuzzFileInput(const uint8_t* data, size_t size, size_t nameCount) {
    FuzzFileInput input{size > 0 ? data[0] : 0u, std::vector<std::string>(nameCount), {}};
    size_t at = 1;
    for (std::string& name : input.names) {
        while (at < size && data[at] != '\0') {
            name += static_cast<char>(data[at++]);
        }
        // Steps over the NUL; when the input ended inside the name, this passes size, which the
        // comparisons with size allow for.
        ++at;
    }
    if (at < size) {
        input.file.assign(reinterpret_cast<const char*>(data) + at, size - at);
    }
    return input;
}

std::string WholeLine(const FuzzInput& input) {
    std::string line;
    for (size_t i = 0; i < input.texts.size(); ++i) {
        line += (i > 0 ? " " : "") + input.texts[i];
    }
    return line;
}

HeapText::HeapText(const std::string& text, size_t extra)
    : bytes_(new char[text.size() + 1 + extra]), size_(text.size() + 1 + extra) {
    std::memcpy(bytes_, text.c_str(), text.size() + 1);
}

HeapText::~HeapText() { delete[] bytes_; }

int IsAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return 0;
        }
    }
    return 1;
}

std::string WithoutLoneLeadByte(const std::string& text) {
    size_t last = 0;  // where the last character begins
    for (size_t i = 0; i < text.size(); i += CharacterLength(text.c_str(), i)) {
        last = i;
    }
    // With lead bytes on, 0x41 0x83 leaves last at 1 and loses the 0x83, while the pair 0x83 0x5C
    // leaves last at 0 and stays whole.
    if (last + 1 == text.size() && IsLeadByte(static_cast<unsigned char>(text[last]))) {
        return text.substr(0, last);
    }
    return text;
}

std::string SwapAsciiCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string WithoutSeparators(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); i += CharacterLength(name.c_str(), i)) {
        size_t length = CharacterLength(name.c_str(), i);
        // A double-byte character is kept whole, even when its second byte is 0x5C, the code of
        // '\'.
        if (length == 2 || (name[i] != '\\' && name[i] != '/')) {
            out.append(name, i, length);
        }
    }
    return out;
}

// An empty text still gets a block of its own, of zero bytes, so any read from it is out of
// bounds.
FileBytes::FileBytes(const std::string& text) : bytes(new char[text.size()]), size(text.size()) {
    std::memcpy(bytes, text.data(), size);
}

FileBytes::~FileBytes() { delete[] bytes; }

std::string MessageWith(TextId id, const std::string& outside) {
    const TextPiece argument = {outside.c_str(), kSystemText};
    MessageText text;
    BuildMessageText(id, &argument, 1, &text);
    std::string bytes;
    for (int i = 0; i < text.count; ++i) {
        bytes += text.pieces[i].bytes;
    }
    return bytes;
}
