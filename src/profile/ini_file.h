// The profile (INI) engine: finds sections, keys and values in a file's bytes
// the way the Win32 profile functions do, turns a value or a default into the
// text a read returns, and works out a file's bytes after a write. It touches
// no file: the POSIX profile service (platform/posix/reads/profile.cpp) reads
// and replaces the files with it, and pondel-check reads a settings file's
// lines with it on both systems.
//
// The file's grammar, as the Win32 functions read it:
//   - A line ends at LF, CR or CR LF. A UTF-8 byte-order mark at the start of
//     the file is not part of the first line.
//   - White space is space, tab, vertical tab and form feed (and CR and LF,
//     which never occur inside a line). Names and values are trimmed of it and
//     then end at their first NUL byte, if any.
//   - A line whose text begins with '[' and holds a later ']' is a section
//     header; the name runs to the last ']' (not counting the second bytes of
//     double-byte characters). Lines before the first header form a section
//     with the empty name.
//   - Every other non-blank line is a key: the name runs to the first '=', the
//     value follows it. A line without '=' is a key without a value; a read of
//     it gives the default. ';' starts no comment: a line "; x=1" is the key
//     "; x", which nobody asks for.
//   - The first section of a name counts, later ones of the same name are
//     never read; within it the first line of a key counts.
//   - Names are compared without regard to ASCII case; the bytes of a
//     double-byte character are compared exactly.
#ifndef PONDEL_PROFILE_INI_FILE_H
#define PONDEL_PROFILE_INI_FILE_H

#include <cstddef>
#include <cstdint>

// A stretch of the file's bytes: [start, end).
struct IniSpan {
    size_t start;
    size_t end;
};

enum IniLineKind {
    kIniBlank = 0,
    kIniSection = 1,
    kIniKey = 2,
};

struct IniLine {
    size_t start;  // the line's first byte
    size_t end;    // the end of its text: where its line end begins
    size_t next;   // the first byte of the next line (size at the end)
    IniLineKind kind;
    IniSpan name;  // the section's or key's name
    bool hasValue;  // keys: the line holds '='
    size_t equals; // keys with a value: the index of the first '='
    IniSpan value; // keys with a value
};

// Where the first line begins (after a byte-order mark).
size_t IniFirstLine(const char* bytes, size_t size);

// Reads the line that begins at `at` into line. false when `at` is the end.
bool ReadIniLine(const char* bytes, size_t size, size_t at, IniLine* line);

struct IniLookup {
    bool sectionFound;
    // Where a new key of the section goes: after the section's last non-blank
    // line (its header when it has no other), and whether that line ends the
    // file without a line end of its own.
    size_t sectionEnd;
    bool sectionEndNeedsLineEnd;
    bool keyFound;
    IniLine keyLine;  // when keyFound
};

// A name as the engine compares it: [start, end) of bytes trimmed of white
// space and ended at its first NUL.
IniSpan IniTrimmedName(const char* bytes, size_t start, size_t end);

// true when two names are the same name: ASCII letters without regard to case,
// the bytes of a double-byte character exactly.
bool IniNamesEqual(const char* a, size_t aLength, const char* b, size_t bLength);

// A hash of a name under which names that IniNamesEqual takes for the same
// name hash alike.
uint32_t IniNameHash(const char* name, size_t length);

// Looks the key up in the section; the names are trimmed of white space
// first. The first section of that name counts; its first line of the key.
void FindIniKey(const char* bytes, size_t size, const char* section, const char* key,
                IniLookup* lookup);

// The text a read returns for a value of length bytes: one matching pair of
// surrounding quotes (" or ') removed, then cut to outSize-1 bytes, never
// inside a double-byte character, and NUL-terminated. outSize > 0.
void CopyProfileValue(const char* value, size_t length, char* out, size_t outSize);

// The length of a read's default as it is used: up to its first NUL, its
// trailing spaces removed, but never its first byte.
size_t ProfileDefaultLength(const char* def);

// The number a value's text gives: after leading control bytes and spaces an
// optional sign, then decimal digits up to the first other byte, taken modulo
// 2^32; 0 when there is no digit.
int32_t ParseProfileInt(const char* text);

// The change a write of key=value into section makes to a file's bytes:
// [start, end) is replaced by the text's length bytes. The first line of the
// key in the first section of that name gets the new value, a missing key is
// added after the section's last non-blank line, a missing section is added
// at the end. Every other byte stays as it was; added lines take the file's
// first line end (CR LF when it has none). text is malloc'd for the caller
// to free.
struct IniSplice {
    size_t start;
    size_t end;
    char* text;
    size_t length;
};

// Works out the change of a write. false when memory runs out. Whether the
// result gives the value back is IniReadsBack's question.
bool BuildIniSplice(const char* bytes, size_t size, const char* section, const char* key,
                    const char* value, IniSplice* splice);

// true when the file's bytes give the value back (trimmed of white space)
// for the section and key. A written file that would not holds a name or a
// value with a line end, a key that holds '=' or reads as a header, or a
// section name that ends in a lead byte standing alone.
bool IniReadsBack(const char* bytes, size_t size, const char* section, const char* key,
                  const char* value);

// The bytes of the file after key=value is written into section, as
// BuildIniSplice tells. On success (true) *result is a malloc'd buffer of
// *resultSize bytes for the caller to free. false when memory runs out, or
// when the new file would not give the value back (IniReadsBack).
bool BuildIniWrite(const char* bytes, size_t size, const char* section, const char* key,
                   const char* value, char** result, size_t* resultSize);

#endif
