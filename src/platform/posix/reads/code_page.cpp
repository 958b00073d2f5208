// The locale's character set, as the program's code page: the Shift_JIS lead
// bytes under a Shift_JIS (code page 932) locale, none under UTF-8 or a
// single-byte set, as Windows answers for those code pages; whether the set
// is UTF-8; and no name lost to it, as the native program gets its arguments
// as the bytes its caller gave.
#include <langinfo.h>
#include <strings.h>

#include "platform/platform.h"

namespace {

bool CodesetIs(const char* const* names) {
    const char* codeset = nl_langinfo(CODESET);
    for (; *names != nullptr; ++names) {
        if (strcasecmp(codeset, *names) == 0) {
            return true;
        }
    }
    return false;
}

const char* const kShiftJisNames[] = {"SHIFT_JIS",   "SHIFT-JIS", "SJIS",       "CP932",
                                     "WINDOWS-31J", "MS_KANJI",  "CSSHIFTJIS", nullptr};
const char* const kUtf8Names[] = {"UTF-8", "UTF8", nullptr};

}  // namespace

bool IsLeadByte(unsigned char byte) {
    if (byte < 0x81 || (byte > 0x9F && byte < 0xE0) || byte > 0xFC) {
        return false;
    }
    return CodesetIs(kShiftJisNames);
}

bool CodePageIsUtf8() { return CodesetIs(kUtf8Names); }

const char* LostArgumentName(int) { return nullptr; }

void MapRunArguments(const int*, int) {}
