// look_alikes.exe: prints, one per line in hexadecimal, every character that
// the system's ANSI code page turns into an ASCII character when it converts
// with its best fit (as WideCharToMultiByte does without flags): the names a
// program reading its command line in that code page would see changed into
// ASCII, such as ¥ into \ in code page 932.
#include <windows.h>

#include <cstdio>

int main() {
    for (unsigned code = 0x80; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const wchar_t character = static_cast<wchar_t>(code);
        char bytes[8];
        int length = WideCharToMultiByte(CP_ACP, 0, &character, 1, bytes, sizeof(bytes), nullptr,
                                         nullptr);
        if (length == 1 && static_cast<unsigned char>(bytes[0]) < 0x80 && bytes[0] != '?') {
            std::printf("%04X %02X\n", code, static_cast<unsigned char>(bytes[0]));
        }
    }
    return 0;
}
