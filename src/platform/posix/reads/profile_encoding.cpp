// UTF-16 settings files and the locale's character set, with iconv. ASCII
// passes as it is, as the code pages of Windows have it (a backslash stays a
// backslash under Shift_JIS too); every other character is converted on its
// own, so that each byte of the text knows the character it comes from and a
// character the set lacks costs only itself.
#include "platform/posix/reads/profile_encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
// A character in UTF-16 is one or two units; in the locale's set at most four bytes.
const size_t kMostBytesPerUnit = 4;

// The iconv name of the locale's character set. A Shift_JIS locale has the
// lead bytes of code page 932 (code_page.cpp) and gets its characters too.
const char* LocaleCharacterSet() { return IsLeadByte(0x81) ? "CP932" : nl_langinfo(CODESET); }

// The UTF-16 unit at `at`. An odd last byte is read as a unit of that value,
// in either order, as the Win32 functions read it.
uint32_t UnitAt(const FileBytes& file, size_t at, ProfileEncoding encoding) {
    const unsigned char first = static_cast<unsigned char>(file.bytes[at]);
    if (at + 1 == file.size) return first;
    const unsigned char second = static_cast<unsigned char>(file.bytes[at + 1]);
    return encoding == kProfileUtf16Le ? first | second << 8 : first << 8 | second;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character's bytes in the locale's set, into out (room for
// kMostBytesPerUnit * 2); their number, 0 when the set lacks it.
size_t ConvertCharacter(iconv_t convert, uint32_t character, char* out) {
    if (convert == kNoConverter || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    char in[4] = {static_cast<char>(character & 0xFF), static_cast<char>(character >> 8 & 0xFF),
                  static_cast<char>(character >> 16 & 0xFF), static_cast<char>(character >> 24)};
    char* inAt = in;
    size_t inLeft = sizeof(in);
    char* outAt = out;
    size_t outLeft = kMostBytesPerUnit * 2;
    const size_t result = iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    return result == static_cast<size_t>(-1) ? 0 : kMostBytesPerUnit * 2 - outLeft;
}

}  // namespace

ProfileEncoding ProfileEncodingOf(const FileBytes& file) {
    if (file.size < 2) return kProfileBytes;
    const unsigned char first = static_cast<unsigned char>(file.bytes[0]);
    const unsigned char second = static_cast<unsigned char>(file.bytes[1]);
    if (first == 0xFF && second == 0xFE) return kProfileUtf16Le;
    if (first == 0xFE && second == 0xFF) return kProfileUtf16Be;
    return kProfileBytes;
}

bool DecodeProfileText(const FileBytes& file, ProfileEncoding encoding, FileBytes* text,
                       size_t** origins) {
    const size_t units = (file.size - 1) / 2;
    // Room for a character's bytes beyond the last unit, as iconv is offered.
    const size_t room = units * kMostBytesPerUnit + kMostBytesPerUnit * 2;
    char* out = static_cast<char*>(std::malloc(room));
    size_t* from =
        origins != nullptr ? static_cast<size_t*>(std::malloc(room * sizeof(size_t))) : nullptr;
    if (out == nullptr || (origins != nullptr && from == nullptr)) {
        std::free(out);
        std::free(from);
        return false;
    }
    const iconv_t convert = iconv_open(LocaleCharacterSet(), "UTF-32LE");
    size_t size = 0;
    size_t at = 2;
    while (at < file.size) {
        const size_t start = at;
        uint32_t character = UnitAt(file, at, encoding);
        at = at + 2 < file.size ? at + 2 : file.size;
        size_t count = 1;
        if (character < 0x80) {
            out[size] = static_cast<char>(character);
        } else {
            if (IsHighSurrogate(character) && at + 1 < file.size &&
                IsLowSurrogate(UnitAt(file, at, encoding))) {
                character =
                    0x10000 + ((character - 0xD800) << 10) + (UnitAt(file, at, encoding) - 0xDC00);
                at += 2;
            }
            count = ConvertCharacter(convert, character, out + size);
            if (count == 0) {
                count = (at - start + 1) / 2;
                std::memset(out + size, '?', count);
            }
        }
        if (from != nullptr) {
            for (size_t i = 0; i < count; ++i) from[size + i] = start;
        }
        size += count;
    }
    if (convert != kNoConverter) iconv_close(convert);
    if (from != nullptr) {
        from[size] = at;
        *origins = from;
    }
    *text = FileBytes{out, size};
    return true;
}

bool ReadAsLocaleText(FileBytes* file) {
    const ProfileEncoding encoding = ProfileEncodingOf(*file);
    if (encoding == kProfileBytes) return true;
    FileBytes text;
    if (!DecodeProfileText(*file, encoding, &text, nullptr)) return false;
    std::free(file->bytes);
    *file = text;
    return true;
}

bool EncodeProfileText(const char* text, size_t length, ProfileEncoding encoding,
                       FileBytes* encoded) {
    const iconv_t convert =
        iconv_open(encoding == kProfileUtf16Le ? "UTF-16LE" : "UTF-16BE", LocaleCharacterSet());
    if (convert == kNoConverter) return false;
    // Every byte of the text is at most one UTF-16 unit.
    const size_t room = length * 2;
    char* out = static_cast<char*>(std::malloc(room + 1));
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char* outAt = out;
    size_t outLeft = room;
    const bool converted =
        out != nullptr &&
        iconv(convert, &in, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(convert);
    if (!converted) {
        std::free(out);
        return false;
    }
    *encoded = FileBytes{out, room - outLeft};
    return true;
}
