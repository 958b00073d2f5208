// The Windows command line, in one place. A Windows program gets one line of
// text and reads its arguments out of it itself, so four sets of rules meet
// here:
//   1. the convention by which started programs read their command line
//      (the rules of CommandLineToArgvW): SplitWindowsArguments;
//   2. its inverse, by which Pondel writes a file so that the started program
//      reads it back as exactly one argument: AppendQuotedArgument;
//   3. Pondel's own reading of its own command line, which differs from the
//      convention in its backslashes: SplitCommandLine;
//   4. what cmd.exe changes in a command line before a batch file sees it.
// Every scan walks with the lead-byte rule, so the second byte of ソ
// (0x83 0x5C) is never taken for a backslash.
//
// The convention (1), which the writer (2) is the inverse of:
//   - The program token (the first one): when it begins with a double quote
//     it runs to the next double quote (which is dropped, and the next
//     argument begins right after it, white space or not), else to the first
//     space or tab; backslashes and quotes in it are ordinary bytes.
//   - Every other argument ends at a space or tab outside quotes (runs of
//     them separate arguments; there are no other white-space bytes);
//   - 2n backslashes and a double quote give n backslashes, and the quote
//     opens or closes a quoted stretch;
//   - 2n+1 backslashes and a double quote give n backslashes and a literal
//     double quote, and the stretch goes on;
//   - backslashes anywhere else are ordinary;
//   - inside a stretch, a closing quote right before another double quote
//     gives one literal double quote, both are used up, and the stretch ends:
//     "a""b c" reads as a"b and c.
// So the writer puts the text in double quotes, doubles every run of
// backslashes that comes right before a double quote (its own closing one
// included) and escapes each double quote of the text: "C:\dir\" must be
// written "C:\dir\\", or it reads back as C:\dir" and swallows the rest.
//
// Pondel's own rules (3) differ: the program token is passed over (after any
// leading blanks, a quoted one up to and including its closing quote), a
// backslash right before a double quote gives a literal double quote and
// every other backslash is ordinary (two stay two).
//
// cmd.exe (4), which runs a .bat or .cmd program, reads the command line for
// its own syntax first: %NAME% is expanded (and a lone % dropped) even inside
// double quotes, a line feed ends the command and a carriage return is
// dropped; it knows no escaped quote, so a double quote inside a name ends
// the quoted stretch and the rest of the name is read as its syntax; and in a
// text without quotes ^ is removed, & and | end the command, < and > redirect
// it, and , ; = separate the batch file's parameters.
#ifndef PONDEL_TEXT_WINDOWS_COMMAND_LINE_H
#define PONDEL_TEXT_WINDOWS_COMMAND_LINE_H

#include <cstddef>

// ---- 1. Reading a command line as a started program reads it ---------------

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

// ---- 2. Writing an argument so that it reads back as itself -----------------

// true when text would not come back as one argument if written bare: it is
// empty, holds a space, a tab or a double quote, or ends with a lead byte
// that has no second byte (the reader would take the next byte with it).
bool NeedsQuotes(const char* text);

enum QuoteResult {
    // text ends with a lead byte that has no second byte: a reader takes the
    // byte after a lead byte as its second byte, here the closing quote, so no
    // writing of such a text reads back as one argument
    kQuoteImpossible = -1,
    kQuoteNoRoom = 0,  // it does not fit in out
    kQuoted = 1,
};

// Appends text between double quotes to out (size bytes), written by the
// rules above. out is unchanged unless the result is kQuoted.
QuoteResult AppendQuotedArgument(char* out, size_t size, const char* text);

// Appends text to out (size bytes) as it is when that reads back as one
// argument (NeedsQuotes is false), else in double quotes as above. kQuoted
// when it is written either way; out is unchanged otherwise.
QuoteResult AppendArgument(char* out, size_t size, const char* text);

// Appends program to out (size bytes) as the program token of a command line,
// written so that the reader above gives it back: bare when that reads back
// (it is not empty, does not begin with a double quote and holds no space or
// tab), else in double quotes when it holds none (inside them every byte but
// the closing quote is itself). A program token cannot hold both a blank and
// a double quote, nor end with half a double-byte character: then
// kQuoteImpossible. out is unchanged unless the result is kQuoted.
QuoteResult AppendProgramToken(char* out, size_t size, const char* program);

// ---- 3. Pondel's own command line -------------------------------------------

struct ArgVector {
    int argc;
    char** argv;  // argc texts and a null; argv[0] is the program's own path
};

// Splits commandLine by Pondel's own rules: the program token is passed over
// and ownPath takes its place. false when the memory cannot be had (out is
// then empty).
bool SplitCommandLine(const char* commandLine, const char* ownPath, ArgVector* out);

// The same split, with the lead-byte rule only when leadBytes: false for a
// command line in UTF-8 (the program's own as the system holds it, read to
// compare with the one its code page made), which has no lead bytes.
bool SplitCommandLineText(const char* commandLine, const char* ownPath, bool leadBytes,
                          ArgVector* out);

void ReleaseArgVector(ArgVector* vector);

// ---- 4. cmd.exe ---------------------------------------------------------------

// true when name ends in .bat or .cmd, in any letter case: a program that
// Windows runs through cmd.exe. length: the bytes of name to look at.
bool IsBatchFileName(const char* name, size_t length);

// true when name (length bytes: a file name, without its folder) names cmd.exe
// itself: "cmd" or "cmd.exe", in any letter case.
bool IsInterpreterName(const char* name, size_t length);

// true when cmd.exe would change or split entry, a file list entry as it is
// written (in double quotes or bare), before the program it runs sees it.
bool InterpreterChangesEntry(const char* entry);

// Appends to out (size bytes) the command line that has cmd.exe run the batch
// file at batchPath with the arguments rest: AutoRun commands off (/d),
// command extensions on, delayed expansion off (so '!' stays as it is), and
// /s /c with the whole in double quotes, which cmd.exe takes off again before
// it reads the rest. false when it does not fit (out is unchanged).
bool AppendInterpreterCommandLine(char* out, size_t size, const char* batchPath,
                                  const char* rest);

#endif
