// What the fuzz targets share: the check that stops a target on a broken
// property, the reading of an input into an options byte and texts, and texts
// in heap blocks of their exact size, so that AddressSanitizer sees any access
// past their end.
#ifndef PONDEL_TESTS_FUZZ_FUZZ_INPUT_H
#define PONDEL_TESTS_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/texts.h"
#include <vector>

// Stops the target with the failed property; libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                      \
    do {                                                           \
        if (!(condition)) {                                        \
            FuzzCheckFailed(__FILE__, __LINE__, #condition);       \
        }                                                          \
    } while (0)

[[noreturn]] void FuzzCheckFailed(const char* file, int line, const char* condition);

// An input: its first byte holds options (bit 0: Shift_JIS lead bytes, the
// other bits are the target's); the rest, split at NUL bytes, gives the
// texts, so a text never holds a NUL. There is always at least one text.
struct FuzzInput {
    unsigned options;
    std::vector<std::string> texts;
};

FuzzInput ReadFuzzInput(const uint8_t* data, size_t size);

// An input that ends with a file's bytes: the options byte, then nameCount
// names, each ended by a NUL (a name the input ends in is cut there, the
// later ones are empty), then the file's bytes, NULs and all, to the end.
struct FuzzFileInput {
    unsigned options;
    std::vector<std::string> names;
    std::string file;
};

FuzzFileInput ReadFuzzFileInput(const uint8_t* data, size_t size, size_t nameCount);

// The texts joined again with the NUL bytes between them, as one text in
// which the NULs are replaced by spaces: the whole input as one line.
std::string WholeLine(const FuzzInput& input);

// A NUL-terminated copy of a text in a heap block of the text's size, the
// NUL and extra bytes more.
class HeapText {
public:
    explicit HeapText(const std::string& text, size_t extra = 0);
    HeapText(const HeapText&) = delete;
    HeapText& operator=(const HeapText&) = delete;
    ~HeapText();

    char* get() { return bytes_; }
    size_t size() const { return size_; }

private:
    char* bytes_;
    size_t size_;
};

// 1 when every byte of text is below 0x80, where the lead-byte setting
// cannot matter.
int IsAscii(const std::string& text);

// text without a last byte that is a lead byte with nothing after it (under
// the current setting): a text the system can hold as one whole name.
std::string WithoutLoneLeadByte(const std::string& text);

// text with the case of every ASCII letter turned: the same name to a
// reader that compares names without regard to case.
std::string SwapAsciiCase(const std::string& text);

// name without its separators (but for the second bytes of double-byte
// characters, which are no separators).
std::string WithoutSeparators(const std::string& name);

// The program's message id, its placeholder filled with outside, as the
// bytes a dialog is given.
std::string MessageWith(TextId id, const std::string& outside);

// A settings file's bytes in a heap block of exactly their size, with no
// terminating NUL, so that AddressSanitizer sees a read past the end.
struct FileBytes {
    explicit FileBytes(const std::string& text);
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();
    char* bytes;
    size_t size;
};

#endif
