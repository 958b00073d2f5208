// Converting expected texts with iconv, independently of the program's own
// fixed texts.
#include "shift_jis_text.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

std::string Sjis(const std::string& utf8) {
    iconv_t convert = iconv_open("CP932", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no UTF-8 to CP932 conversion");
    }
    // A UTF-8 character has at least one byte and its CP932 form at most two, so double the size
    // always suffices; the extra byte keeps the buffer non-empty for an empty text.
    std::vector<char> out(utf8.size() * 2 + 1);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPos = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(convert, &in, &inLeft, &outPos, &outLeft);
    // Closed before the result is checked, so the throw below leaks no descriptor.
    iconv_close(convert);
    if (result == static_cast<size_t>(-1)) {
        throw std::runtime_error("text has no Shift_JIS form");
    }
    return std::string(out.data(), out.size() - outLeft);
}
