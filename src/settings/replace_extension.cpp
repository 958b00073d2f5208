// The extension of a program path is replaced by a bare dot, so that appending
// "ini" gives the settings file beside the program. Only the last path
// component is searched: a dot in a folder name (C:\my.tools\Pondel) is no
// extension.
#include "settings/replace_extension.h"

#include <cstring>

#include "text/bounded_text.h"
#include "text/lead_byte_walk.h"

bool ReplaceExtension(char* name, size_t size) {
    size_t lastDot = 0;
    bool haveDot = false;
    for (size_t i = 0; name[i] != '\0'; i += CharacterLength(name, i)) {
        if (name[i] == '\\' || name[i] == '/') {
            haveDot = false;
        } else if (name[i] == '.') {
            lastDot = i;
            haveDot = true;
        }
    }
    if (haveDot) {
        name[lastDot + 1] = '\0';
        return true;
    }
    return AppendText(name, size, ".");
}
