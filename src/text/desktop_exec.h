// A desktop entry's command (its Exec key), read into words as the desktops'
// rules for desktop entries read it, so that a desktop application can be
// started with files without a shell:
//   - the value's own escapes first: \s a space, \n \t \r, \\ a backslash;
//   - words are separated by spaces; a word may be in double quotes, inside
//     which \" \` \$ \\ stand for the character after the backslash;
//   - a field code %f %F %u %U, a word of its own, is where the files go;
//     %i %c %k and the deprecated codes give nothing; %% is a percent sign.
#ifndef PONDEL_TEXT_DESKTOP_EXEC_H
#define PONDEL_TEXT_DESKTOP_EXEC_H

#include <cstddef>

constexpr int kMaxExecWords = 32;
constexpr size_t kExecWordSize = 1024;

struct ExecCommand {
    int wordCount;
    char words[kMaxExecWords][kExecWordSize];
    int filesAt;  // the index before which the files go; -1: the command takes no file
};

// Reads exec into out. false when it is not a command by those rules (a
// quote left open, an unknown escape) or does not fit out's words.
bool ReadDesktopExec(const char* exec, ExecCommand* out);

#endif
