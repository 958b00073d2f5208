// Texts for pondel-check's output on POSIX: the locale's character set for
// plain text (the program's Shift_JIS texts converted to it, as its dialogs
// do), UTF-8 for JSON.
#include <iconv.h>
#include <langinfo.h>

#include <cstring>
#include <strings.h>

#include "check/check_system.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Appends text converted from one character set to another; a byte that does
// not convert becomes replacement. Without a converter the bytes pass as they are.
void Convert(std::string* out, const char* text, const char* from, const char* to,
             const char* replacement) {
    iconv_t convert = iconv_open(to, from);
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        *out += text;
        return;
    }
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    while (inLeft > 0) {
        char buffer[256];
        char* outPos = buffer;
        size_t outLeft = sizeof(buffer);
        size_t result = iconv(convert, &in, &inLeft, &outPos, &outLeft);
        out->append(buffer, sizeof(buffer) - outLeft);
        if (result == static_cast<size_t>(-1) && outLeft == sizeof(buffer)) {
            *out += replacement;
            ++in;
            --inLeft;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(convert);
}

int LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

}  // namespace

void AppendUtf8(std::string* out, const char* text, int isFixedText) {
    if (isFixedText) {
        Convert(out, text, "CP932", "UTF-8", kReplacement);
    } else if (LocaleIsUtf8()) {
        // Checked all the same: a file name need not be valid UTF-8.
        Convert(out, text, "UTF-8", "UTF-8", kReplacement);
    } else {
        Convert(out, text, nl_langinfo(CODESET), "UTF-8", kReplacement);
    }
}

void AppendOutputText(std::string* out, const char* text, int isFixedText) {
    if (isFixedText) {
        Convert(out, text, "CP932", nl_langinfo(CODESET), "?");
    } else {
        *out += text;
    }
}
