// Writing a text so that a program reading its command line by the Windows
// convention gets it back as exactly one argument.
#ifndef PONDEL_TEXT_QUOTE_ARGUMENT_H
#define PONDEL_TEXT_QUOTE_ARGUMENT_H

#include <cstddef>

// 1 when text would not come back as one argument if written bare: it is
// empty, or holds a space, a tab or a double quote.
int NeedsQuotes(const char* text);

// Appends text between double quotes to out (size bytes): backslashes right
// before a double quote or before the closing quote are doubled, and a double
// quote inside text is escaped. Backslashes are counted with the lead-byte
// rule. Returns 1, or 0 when it does not fit (out unchanged).
int AppendQuotedArgument(char* out, size_t size, const char* text);

#endif
