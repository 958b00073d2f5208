// The code page asked of the system through the seam.
#include "check/findings/mask_language/code_page.h"

#include "platform/platform.h"

// Joins byte sets word by word and reads the system's code page into a CodePage.
ByteSet Union(const ByteSet& a, const ByteSet& b) {
    ByteSet set;
    for (int w = 0; w < 4; ++w) {
        set.words[w] = a.words[w] | b.words[w];
    }
    return set;
}

CodePage AskCodePage() {
    CodePage codePage{CodePageIsUtf8(), ByteSet()};
    // Asking only from 0x80 keeps ASCII out of leads; AddUnnamedSymbols relies on this when it
    // tests just words 2 and 3.
    for (int c = 0x80; c <= 0xFF; ++c) {
        if (IsLeadByte(static_cast<unsigned char>(c))) {
            codePage.leads.Set(static_cast<unsigned char>(c));
        }
    }
    return codePage;
}
