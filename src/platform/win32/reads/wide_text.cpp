// Exact conversions between the code page and UTF-16 (wide_text.h).
#include "platform/win32/reads/wide_text.h"

#include <cstdlib>
#include <cwchar>

#include "platform/platform.h"

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";
// sizeof counts the terminating zero, so one is taken off: the prefixes are 4 and 8 units long.
const size_t kLongPrefixLength = sizeof(kLongPrefix) / sizeof(wchar_t) - 1;
const size_t kLongUncPrefixLength = sizeof(kLongUncPrefix) / sizeof(wchar_t) - 1;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

wchar_t* WideEnvironmentValue(const wchar_t* name) {
    DWORD units = GetEnvironmentVariableW(name, nullptr, 0);
    wchar_t* value = units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)))
                               : nullptr;
    // The sizing call counts the terminating zero, while a successful read leaves it out, so a
    // good result is below units. A value that grew between the two calls gives units or more and
    // is dropped rather than returned unfilled.
    if (value != nullptr && GetEnvironmentVariableW(name, value, units) >= units) {
        std::free(value);
        value = nullptr;
    }
    return value;
}

wchar_t* WideFullPath(const wchar_t* wide) {
    DWORD units = GetFullPathNameW(wide, 0, nullptr, nullptr);
    wchar_t* full = units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)))
                              : nullptr;
    if (full != nullptr) {
        DWORD written = GetFullPathNameW(wide, units, full, nullptr);
        // Zero is a failure. A result of units or more means the full path no longer fits, as when
        // a relative path is resolved after the current directory changed to a longer one.
        if (written == 0 || written >= units) {
            std::free(full);
            full = nullptr;
        }
    }
    return full;
}

wchar_t* WidenedText(UINT codePage, const char* text) {
    // The length -1 takes in the terminating zero, so empty text gives 1 unit and an empty string;
    // 0 units means failure, here also for bytes invalid in the code page.
    int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    wchar_t* wide = units > 0 ? static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)))
                              : nullptr;
    if (wide != nullptr &&
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, -1, wide, units) != units) {
        std::free(wide);
        wide = nullptr;
    }
    return wide;
}

char* NarrowedText(UINT codePage, const wchar_t* text, bool* lost) {
    // UTF-8 holds every character and takes no best-fit flags.
    const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && CodePageIsUtf8());
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // WideCharToMultiByte fails for UTF-8 when given this pointer, so it gets null and *lost stays
    // false.
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    int size = WideCharToMultiByte(codePage, flags, text, -1, nullptr, 0, nullptr, usedDefaultOut);
    char* narrow = size > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(size))) : nullptr;
    if (narrow != nullptr) {
        WideCharToMultiByte(codePage, flags, text, -1, narrow, size, nullptr, usedDefaultOut);
    }
    *lost = usedDefault != FALSE;
    return narrow;
}

wchar_t* WideFilePath(const char* path) {
    wchar_t* wide = WidenedText(CP_ACP, path);
    // MAX_PATH counts the terminating zero: 259 units stay as they are, 260 take the long form.
    if (wide == nullptr || std::wcslen(wide) < MAX_PATH ||
        std::wcsncmp(wide, kLongPrefix, kLongPrefixLength) == 0) {
        return wide;
    }
    // The prefix turns off the system's path parsing, so relative parts, ".." and forward slashes
    // must be resolved before it is added.
    wchar_t* full = WideFullPath(wide);
    std::free(wide);
    if (full == nullptr) {
        return nullptr;
    }
    // "\\server\share\..." becomes "\\?\UNC\server\share\...".
    const bool unc = IsSeparator(full[0]) && IsSeparator(full[1]);
    const wchar_t* prefix = unc ? kLongUncPrefix : kLongPrefix;
    const size_t prefixLength = unc ? kLongUncPrefixLength : kLongPrefixLength;
    const wchar_t* rest = unc ? full + 2 : full;
    const size_t restLength = std::wcslen(rest);
    wchar_t* longForm =
        static_cast<wchar_t*>(std::malloc((prefixLength + restLength + 1) * sizeof(wchar_t)));
    if (longForm != nullptr) {
        std::wmemcpy(longForm, prefix, prefixLength);
        std::wmemcpy(longForm + prefixLength, rest, restLength + 1);
    }
    // rest points into full, so full is released only after the copy.
    std::free(full);
    return longForm;
}

char* NarrowedFilePath(const wchar_t* path) {
    wchar_t* plain = nullptr;
    // The longer prefix is tested first because it begins with the shorter one, which would leave
    // "UNC\server\..." as a relative path.
    if (std::wcsncmp(path, kLongUncPrefix, kLongUncPrefixLength) == 0) {
        // "\\?\UNC\server\..." is "\\server\...".
        const size_t length = std::wcslen(path + kLongUncPrefixLength);
        // Three more units: two backslashes and the terminating zero.
        plain = static_cast<wchar_t*>(std::malloc((length + 3) * sizeof(wchar_t)));
        if (plain == nullptr) {
            return nullptr;
        }
        plain[0] = L'\\';
        plain[1] = L'\\';
        std::wmemcpy(plain + 2, path + kLongUncPrefixLength, length + 1);
        path = plain;
    } else if (std::wcsncmp(path, kLongPrefix, kLongPrefixLength) == 0) {
        path += kLongPrefixLength;
    }
    bool lost = false;
    char* narrow = NarrowedText(CP_ACP, path, &lost);
    std::free(plain);
    // A path with a replaced character would name another file or none, so the caller gets null.
    if (lost) {
        std::free(narrow);
        return nullptr;
    }
    return narrow;
}
