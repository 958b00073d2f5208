// Tokens of IniEdit: "notepad.exe "C:\x\my settings.ini"" gives the editor and
// the path without its quotes.
#include "dispatch/get_token.h"

#include "text/lead_byte_walk.h"

void GetToken(const char* text, int n, char* out) {
    size_t i = 0;
    bool quoted = false;
    // The quote state carries from one skipped token to the next.
    for (int skipped = 0; skipped < n && text[i] != '\0'; ++skipped) {
        while (text[i] != '\0' && (quoted || text[i] != ' ')) {
            if (text[i] == '"') {
                quoted = !quoted;
            }
            i += CharacterLength(text, i);
        }
        while (text[i] == ' ') {
            ++i;
        }
    }
    size_t o = 0;
    quoted = false;
    while (text[i] != '\0' && (quoted || text[i] != ' ')) {
        if (text[i] == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        size_t length = CharacterLength(text, i);
        for (size_t k = 0; k < length; ++k) {
            out[o++] = text[i++];
        }
    }
    out[o] = '\0';
}
