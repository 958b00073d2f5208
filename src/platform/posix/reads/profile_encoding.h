// The encodings of a settings file, as the Win32 profile functions tell them
// apart: a file that begins with a UTF-16 byte-order mark, little- or
// big-endian, holds UTF-16 text, which they read in the system's code page;
// every other file holds bytes of that code page. Here the code page is the
// locale's character set, as for the program's other texts: a UTF-16 file is
// read as its text in that set, and written in its own encoding.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_ENCODING_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_ENCODING_H

#include <cstddef>

#include "platform/posix/reads/profile_file.h"

enum ProfileEncoding {
    kProfileBytes = 0,
    kProfileUtf16Le = 1,
    kProfileUtf16Be = 2,
};

ProfileEncoding ProfileEncodingOf(const FileBytes& file);

// The text of a UTF-16 file, after its byte-order mark, in the locale's
// character set (malloc'd): each character as the set writes it, and a '?'
// for each UTF-16 unit of a character the set lacks or of a lone surrogate;
// an odd last byte is a unit of its value, as the Win32 functions read it.
// origins, when not null, receives (malloc'd) for each byte of the text the
// offset in the file of the character it comes from, and one entry more: the
// file's size. false when memory runs out.
bool DecodeProfileText(const FileBytes& file, ProfileEncoding encoding, FileBytes* text,
                       size_t** origins);

// Puts the text of a UTF-16 file in the place of its bytes; other files stay
// as they are. false when memory runs out (the bytes stay).
bool ReadAsLocaleText(FileBytes* file);

// The text, in the locale's character set, as UTF-16 of the encoding
// (malloc'd). false when a byte is no character of the set, or memory runs out.
bool EncodeProfileText(const char* text, size_t length, ProfileEncoding encoding,
                       FileBytes* encoded);

#endif
