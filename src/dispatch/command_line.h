// The program's own argument vector, split from its command line.
#ifndef PONDEL_DISPATCH_COMMAND_LINE_H
#define PONDEL_DISPATCH_COMMAND_LINE_H

struct ArgVector {
    int argc;
    char** argv;  // argc texts and a null; argv[0] is the program's own path
};

// Splits commandLine by the program's rules: the first token (the program as
// typed) is passed over and ownPath takes its place; the rest is split at runs
// of spaces and tabs; a double quote opens or closes a quoted stretch; a
// backslash right before a double quote gives a literal double quote; every
// other backslash is ordinary; a lead byte is taken with the byte after it.
// false when the memory cannot be had (out is then empty).
bool SplitCommandLine(const char* commandLine, const char* ownPath, ArgVector* out);

// The same split, with the lead-byte rule only when leadBytes: false for a
// command line in UTF-8 (the program's own as the system holds it, read to
// compare with the one its code page made), which has no lead bytes.
bool SplitCommandLineText(const char* commandLine, const char* ownPath, bool leadBytes,
                          ArgVector* out);

void ReleaseArgVector(ArgVector* vector);

#endif
