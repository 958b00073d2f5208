// Files of the desktops' key-file format (desktop entries, mimeapps.list,
// mimeinfo.cache), read as the desktops' own key-file reader reads them, so
// that a file it refuses is refused here too and a key reads the same:
//   - a line ends at '\n' (a '\r' right before it goes too); a NUL ends the
//     line's text;
//   - the blanks space, tab, '\f' and '\r' before a line's text are passed
//     over; an empty line and one beginning with '#' are comments;
//   - "[NAME]" begins a group: NAME not empty, without '[', ']' or control
//     characters; only spaces and tabs may follow the ']';
//   - "KEY=VALUE" is a key of the group it is in: blanks before the '=' and
//     after it are passed over, blanks after the value kept; KEY does not end
//     in a space and holds no '[' or ']' but for a locale at its end, in
//     brackets ("Name[ja_JP.UTF-8@mod]": letters, digits, '-', '_', '.', '@');
//   - any other line, or a key before the first group, refuses the whole file;
//   - a group named twice is one group; a key given twice has its last value.
// No byte-order mark is special: one before a group makes that line none of
// the above. Values are kept as written; the readers below give them as
// strings, lists and booleans by the format's rules.
#ifndef PONDEL_TEXT_DESKTOP_ENTRY_H
#define PONDEL_TEXT_DESKTOP_ENTRY_H

#include <cstddef>

struct KeyFileKey {
    const char* group;
    const char* key;    // with its locale, "Name[ja]"
    const char* value;  // as written
};

struct KeyFile {
    char* text;            // the file's lines, cut into the names and values
    KeyFileKey* keys;      // every key line, in the file's order
    int keyCount;
    const char* firstGroup;  // the name of the file's first group; null when it has none
};

// Reads the size bytes at text into out. false when the reader refuses the
// file, or memory cannot be had; out is then empty. Release it with
// ReleaseKeyFile either way.
bool ReadKeyFile(const char* text, size_t size, KeyFile* out);
void ReleaseKeyFile(KeyFile* file);

// The value of key in group as written (the last one given); null when the
// group has no such key.
const char* KeyFileValue(const KeyFile& file, const char* group, const char* key);

// The value of the translated key in group for the first of languages (a
// ':'-separated list of locale names, the most wanted first) that has one:
// each name tried as "lang_COUNTRY.CODESET@MODIFIER" and then with fewer of
// its parts (the modifier kept longest, then the country, then the code set),
// then "C", then the key without a locale. null when none is there.
const char* KeyFileLocaleValue(const KeyFile& file, const char* group, const char* key,
                               const char* languages);

// A value read as a string: \s \n \t \r \\ stand for a space, the control
// characters and a backslash; another backslash stays as it is, one at the
// end goes. In memory to release with free(); null when the value is not
// UTF-8 (the desktops then take the key as missing) or memory cannot be had.
char* KeyFileString(const char* value);

// A value read as a list: items separated by ';' ("\;" is a ';' in an item),
// each with the escapes of a string, empty ones left out. The items one after
// the other, each ended by a NUL, in memory to release with free(), and their
// number in *count. null when the value is no list (an unknown escape, a
// backslash at its end, not UTF-8), which the desktops take as missing.
char* KeyFileList(const char* value, int* count);

// true when the value reads as the boolean true: "true" or "1", blanks after
// it allowed. Anything else, a value that is no boolean too, is false.
bool KeyFileTrue(const char* value);

#endif
