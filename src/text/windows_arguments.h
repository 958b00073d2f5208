// Reading a command line the way a started Windows program reads its own
// (the rules of CommandLineToArgvW), for the places where no system does it
// for us: starting a program on POSIX, and reading back an entry of a file
// list. Double-byte characters are walked whole, so the second byte of ソ
// (0x83 0x5C) is never taken for a backslash.
//
// The program token (the first one) has a rule of its own: when it begins
// with a double quote it runs to the next double quote (which is dropped, and
// the next argument begins right after it, white space or not), else to the
// first space or tab; backslashes and quotes in it are ordinary bytes.
//
// Every other argument ends at a space or tab outside quotes (runs of them
// separate arguments; there are no other white-space bytes):
//   - 2n backslashes and a double quote give n backslashes, and the quote
//     opens or closes a quoted stretch;
//   - 2n+1 backslashes and a double quote give n backslashes and a literal
//     double quote, and the stretch goes on;
//   - backslashes anywhere else are ordinary;
//   - inside a stretch, a closing quote right before another double quote
//     gives one literal double quote, both are used up, and the stretch ends:
//     "a""b c" reads as a"b and c.
#ifndef PONDEL_TEXT_WINDOWS_ARGUMENTS_H
#define PONDEL_TEXT_WINDOWS_ARGUMENTS_H

#include <cstddef>

struct WindowsArguments {
    int count;
    char** values;  // count texts and a null, all in one block
};

// Splits commandLine into its arguments, the program token first. An empty
// command line gives no argument; one that begins with a space or tab gives an
// empty program token. false when the memory cannot be had (out is then
// empty).
bool SplitWindowsArguments(const char* commandLine, WindowsArguments* out);

void ReleaseWindowsArguments(WindowsArguments* arguments);

// Copies the last argument of arguments (a text of arguments alone, without a
// program token, such as a file list) into out (outSize bytes, at least 1).
// false when there is no argument or it does not fit (out is "").
bool LastWindowsArgument(const char* arguments, char* out, size_t outSize);

#endif
