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
// cmd.exe (4), which runs a .bat or .cmd program and reads any command line
// it is given itself, reads it for its own syntax first (InterpreterReadsText
// has the rules), in the quote state each byte stands in: a name Pondel
// passes must come through it as written.
#ifndef PONDEL_TEXT_WINDOWS_COMMAND_LINE_H
#define PONDEL_TEXT_WINDOWS_COMMAND_LINE_H

#include <cstddef>

// ---- The program token ------------------------------------------------------

// The first token of a command line, as the convention (1), Pondel's own
// reading (3) and the system's start of a program read it alike: from a
// double quote to the next one (both dropped; an unclosed one runs to the
// end), else up to the first space or tab. Nothing is passed over before it.
struct ProgramToken {
    size_t nameStart;   // where its text begins (after an opening quote)
    size_t nameLength;  // its text's length in bytes
    size_t end;         // where the command line goes on (after a closing quote)
    bool quoted;
};

// The program token at the start of line, walked with the lead-byte rule when
// leadBytes (false for a text in UTF-8).
ProgramToken ReadProgramToken(const char* line, bool leadBytes);

// The system's start reads an unquoted program token in pieces, up to each
// space or tab in turn, the shortest first, so that an unquoted path with
// spaces still starts. The end of each piece of line (which begins with the
// token): each space or tab after its first byte, and the end of the line.
// Returns the next end after end (-1: the first), or -1 after the last.
long NextProgramPieceEnd(const char* line, long end);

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

// Where the argument that begins at p ends: after its last byte, at the
// blank or the end after it.
const char* SkipWindowsArgument(const char* p);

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

// How cmd.exe reads a command line: where the text it runs a command from
// begins, and what it does to that text first.
struct InterpreterReading {
    bool command;  // there is a command to run (cmd.exe's /c, /k or /r)
    size_t from;   // where the text begins; outside quotes there
    // cmd.exe takes off the text's first byte, a double quote, and the line's
    // last double quote before it reads the rest: /s, or anything but
    // exactly two quotes around a program's name with a blank in it
    bool quotesTaken;
    size_t lastQuote;
    // exactly two quotes around a name with a blank and nothing special:
    // cmd.exe keeps them when the name is a program's, so either reading
    // can be the one
    bool quotesMayStay;
    bool delayedExpansion;  // /v:on: !NAME! is expanded too
};

// How cmd.exe reads the command line it is started with, whose arguments
// (after cmd.exe's own name) begin at arguments: its switches, then after /c
// (/k, /r) the command. Without one, the whole rest is read as a command.
InterpreterReading ReadInterpreterCommandLine(const char* commandLine, size_t arguments);

// How cmd.exe reads the arguments of a batch file that it runs with the
// command line of AppendInterpreterCommandLine: from arguments on (in that
// line: after the batch file's quoted path), as they are.
InterpreterReading BatchFileReading(size_t arguments);

// true when cmd.exe, reading commandLine as reading says, would read a byte
// of [start, end) (a name Pondel wrote: in double quotes, or bare) as its
// syntax, in the quote state where it stands, so that the name would not
// come through whole as one parameter:
//   - %NAME% is expanded and a lone % dropped, even inside double quotes; with
//     delayed expansion !NAME! too;
//   - a line feed ends the command, a carriage return is dropped;
//   - every double quote opens or closes a quoted stretch (there is no
//     escaped quote): a quote inside a name lets the rest be read as syntax,
//     and a name's own quotes that close a stretch the template opened leave
//     its text outside quotes;
//   - outside quotes, ^ takes the character after it as it is and is
//     dropped, & and | end the command, < and > redirect it, a ) ends a
//     group that a ( before it opened, and blanks, ',' ';' and '=' separate
//     a batch file's parameters;
//   - a quote that cmd.exe takes off (quotesTaken) inside the name changes it.
// Where either reading can be cmd.exe's (quotesMayStay), both are asked.
bool InterpreterReadsText(const char* commandLine, const InterpreterReading& reading,
                          size_t start, size_t end);

// The name of the program of the command cmd.exe runs, in commandLine as
// reading says: after blanks and '@', a quoted name or one that ends at a
// blank, & | < > ( ) , ; or =. Where the text's quotes may stay, the name is
// read as they stay.
struct InterpreterCommandName {
    size_t start;  // its first byte (after an opening quote)
    size_t end;    // after its last byte (before a closing quote)
    bool quoted;
};
InterpreterCommandName ReadInterpreterCommandName(const char* commandLine,
                                                  const InterpreterReading& reading);

// true when name (length bytes) is one of cmd.exe's own commands (echo,
// start, copy, ...), which no file holds; trailing dots count as cmd.exe
// reads "echo." and "cd..".
bool IsInterpreterBuiltIn(const char* name, size_t length);

// Appends to out (size bytes) commandLine with the program name of cmd.exe's
// command (name) replaced by program, a full path, written so that cmd.exe
// reads that one path whatever it holds: the command's text in one more pair
// of double quotes, which cmd.exe takes off (the quotes it took off before
// left out), and program in double quotes. false when it does not fit (out is
// unchanged).
bool AppendInterpreterCommandWithProgram(char* out, size_t size, const char* commandLine,
                                         const InterpreterReading& reading,
                                         const InterpreterCommandName& name,
                                         const char* program);

// Appends to out (size bytes) the command line that has cmd.exe run the batch
// file at batchPath with the arguments rest: AutoRun commands off (/d),
// command extensions on, delayed expansion off (so '!' stays as it is), and
// /s /c with the whole in double quotes, which cmd.exe takes off again before
// it reads the rest. false when it does not fit (out is unchanged).
bool AppendInterpreterCommandLine(char* out, size_t size, const char* batchPath,
                                  const char* rest);

#endif
