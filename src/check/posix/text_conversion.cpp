// Texts for pondel-check's output on POSIX: the locale's character set for
// plain text (the program's Shift_JIS texts converted to it and outside texts
// with their control characters escaped, as the dialogs show them), UTF-8 for
// JSON.
#include <langinfo.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "check/check_system.h"
#include "platform/posix/reads/terminal_text.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

void AppendBytes(void* out, const char* bytes, size_t size) {
    static_cast<std::string*>(out)->append(bytes, size);
}

// Appends text converted from one character set to another; a byte that does
// not convert becomes replacement.
void Convert(std::string* out, const char* text, const char* from, const char* to,
             const char* replacement) {
    ConvertText(text, from, to, replacement, AppendBytes, out);
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

}  // namespace

void AppendUtf8(std::string* out, const char* text, TextKind kind) {
    if (IsProgramText(kind)) {
        Convert(out, text, ProgramTextCharset(kind), "UTF-8", kReplacement);
    } else if (kind == kUtf8Text || LocaleIsUtf8()) {
        // Checked all the same: a file name need not be valid UTF-8.
        Convert(out, text, "UTF-8", "UTF-8", kReplacement);
    } else {
        Convert(out, text, nl_langinfo(CODESET), "UTF-8", kReplacement);
    }
}

void AppendOutputText(std::string* out, const char* text, TextKind kind) {
    if (IsProgramText(kind)) {
        ShowProgramText(text, kind, AppendBytes, out);
    } else {
        ShowOutsideText(text, AppendBytes, out, true);
    }
}

void WriteOutput(std::FILE* stream, const std::string& text, OutputForm) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}
