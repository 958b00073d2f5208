// Space-separated tokens of a settings value, with double quotes grouping.
#ifndef PONDEL_DISPATCH_GET_TOKEN_H
#define PONDEL_DISPATCH_GET_TOKEN_H

#include <cstddef>

// Copies token n (from 0) of text into out, which has room for text: tokens
// end at a space outside double quotes (tabs are no separators); quotes
// switch the quote state and are not copied into the token; lead bytes are
// taken with the byte after them. A space at the very start makes token 0
// empty.
void GetToken(const char* text, int n, char* out);

#endif
