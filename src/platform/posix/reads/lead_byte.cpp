// The lead-byte test of the locale's character set: the Shift_JIS lead bytes
// under a Shift_JIS (code page 932) locale, none under UTF-8 or a single-byte
// set, as Windows answers for those code pages.
#include <langinfo.h>
#include <strings.h>

#include "platform/platform.h"

namespace {

bool CodesetIsShiftJis() {
    static const char* const kShiftJisNames[] = {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932",
                                                 "WINDOWS-31J", "MS_KANJI", "CSSHIFTJIS"};
    const char* codeset = nl_langinfo(CODESET);
    for (const char* name : kShiftJisNames) {
        if (strcasecmp(codeset, name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsLeadByte(unsigned char byte) {
    if (byte < 0x81 || (byte > 0x9F && byte < 0xE0) || byte > 0xFC) {
        return false;
    }
    return CodesetIsShiftJis();
}
