// The system's ANSI code page: its lead-byte test, and whether it is UTF-8
// (the UTF-8 program's manifest asks Windows for it: Windows 10 version 1903
// and later); and the user's language.
#include <windows.h>

#include "platform/platform.h"

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

bool CodePageIsUtf8() { return GetACP() == CP_UTF8; }

// The language of the user interface, as its ISO 639 code ("ja", "en").
void UserLanguage(char* out, size_t size) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, out, static_cast<int>(size)) == 0) {
        out[0] = '\0';
    }
}
