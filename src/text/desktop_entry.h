// The key-file rules of desktop entries (the files of desktop applications)
// for reading a key's value, as the desktops read them:
//   - a value's escapes: \s a space, \n a line feed, \t a tab, \r a carriage
//     return, \\ a backslash; a backslash before any other byte stays with
//     that byte, and one at the end of the value is dropped;
//   - a boolean is true when it reads "true" or "1" (blanks after it aside);
//     anything else is false;
//   - a translated key, Name[ja_JP], holds the value for a locale: of the
//     translations of a key, the one whose locale comes first in the user's
//     languages counts, else the key itself.
// The user's languages: the list of LANGUAGE (locales separated by ':'),
// or, when that is not set, the locale for messages (LC_ALL, else
// LC_MESSAGES, else LANG). Each locale language[_TERRITORY][.CODESET]
// [@MODIFIER] stands for the names made of its language and some of its other
// parts, in this order: all of them, then without the codeset, without the
// territory, with the modifier alone, then the same without the modifier
// (ja_JP.UTF-8@m: ja_JP.UTF-8@m, ja_JP@m, ja.UTF-8@m, ja@m, ja_JP.UTF-8,
// ja_JP, ja.UTF-8, ja).
#ifndef PONDEL_TEXT_DESKTOP_ENTRY_H
#define PONDEL_TEXT_DESKTOP_ENTRY_H

#include <cstddef>

// The value with its escapes resolved, into out (size bytes; value's length
// and one more always suffice). false when it does not fit (out is then "").
bool UnescapeDesktopValue(const char* value, char* out, size_t size);

bool DesktopBooleanIsTrue(const char* value);

// When key is baseKey ("Name") or a translation of it ("Name[ja]"), true,
// and *locale, *localeLength tell the translation's locale (length 0 for the
// key itself).
bool IsKeyOrTranslation(const char* key, const char* baseKey, const char** locale,
                        size_t* localeLength);

// Where a translation for locale (length bytes) comes among the user's
// languages (the list as above): 0 for the first name, and so on; -1 when
// it is none of them.
int DesktopLocaleRank(const char* locale, size_t length, const char* languages);

#endif
