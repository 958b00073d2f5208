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

// The profile functions take no path of MAX_PATH characters or more: past it
// they read nothing and, under Wine, report a write as done without making
// the file. A bare file name they look up in the Windows folder, where a
// check of the current folder's file would ask about another one.
ProfileAccess GetProfileAccess(const char* path) {
    if (!FitsSystemPathLimit(path)) {
        return kProfilePathTooLong;
    }
    if (std::strpbrk(path, "\\/:") == nullptr) {
        return kProfileReadable;
    }
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return kProfileReadable;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return kProfileUnreadable;
    }
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kProfileReadable
                                                                             : kProfileUnreadable;
    }
    CloseHandle(file);
    return kProfileReadable;
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, def, path));
}
