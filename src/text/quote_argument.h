// Writing a text so that a program reading its command line by the Windows
// convention gets it back as exactly one argument.
#ifndef PONDEL_TEXT_QUOTE_ARGUMENT_H
#define PONDEL_TEXT_QUOTE_ARGUMENT_H

#include <cstddef>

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

// Appends text between double quotes to out (size bytes): backslashes right
// before a double quote or before the closing quote are doubled, and a double
// quote inside text is escaped. Backslashes are counted with the lead-byte
// rule. out is unchanged unless the result is kQuoted.
QuoteResult AppendQuotedArgument(char* out, size_t size, const char* text);

#endif
