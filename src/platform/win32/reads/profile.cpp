// Profile reads through the Win32 profile functions (the write is among the
// actions, settings_write.cpp, so that pondel-check can link the reads alone).
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

void ReadProfileText(const char* section, const char* key, const char* def, char* out,
                     size_t outSize, const char* path) {
    if (outSize == 0) {
        return;
    }
    // A read cut inside a double-byte character leaves that character's first
    // byte unwritten on some systems: start from a zeroed buffer and drop a
    // lead byte left alone at the cut.
    std::memset(out, 0, outSize);
    DWORD size = outSize > 0xFFFFu ? 0xFFFFu : static_cast<DWORD>(outSize);
    GetPrivateProfileStringA(section, key, def, out, size, path);
    out[outSize - 1] = '\0';
    size_t i = 0;
    while (out[i] != '\0') {
        if (IsDBCSLeadByte(static_cast<BYTE>(out[i]))) {
            if (out[i + 1] == '\0') {
                out[i] = '\0';
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

// The Win32 functions tell nothing of the file between two reads.
uint64_t ProfileChangeCount(const char*) {
    static uint64_t calls = 0;
    return ++calls;
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, def, path));
}
