// The encoding. Where the code page is UTF-8 (pondel-utf8.exe, a UTF-8 locale)
// the settings file is read as UTF-8: a line that is not UTF-8, most often in
// a file written in Shift_JIS for pondel.exe, holds masks, programs and paths
// that no file name matches. A file that begins with a UTF-16 byte-order mark
// is converted by the reads and is not looked at.
#include "check/findings/finders.h"
#include "platform/platform.h"
#include "text/utf8_character.h"

void FindEncodingFaults(const CheckContext& context, Findings* findings) {
    const std::string& bytes = context.bytes;
    if (!CodePageIsUtf8() || (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                                   (bytes[0] == '\xFE' && bytes[1] == '\xFF')))) {
        return;
    }
    int firstLine = 0;
    int badLines = 0;
    int line = 1;
    for (size_t start = 0; start < bytes.size(); ++line) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        if (!IsUtf8(bytes.data() + start, end - start)) {
            firstLine = firstLine == 0 ? line : firstLine;
            ++badLines;
        }
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (badLines == 0) {
        return;
    }
    AddFinding(findings, firstLine, kError, "not-utf8", "", "",
               badLines > 2   ? Wording(kReasonNotUtf8More, {std::to_string(badLines - 1)})
               : badLines == 2 ? Wording(kReasonNotUtf8OneMore)
                               : Wording(kReasonNotUtf8));
}
