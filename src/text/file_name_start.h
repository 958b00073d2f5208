// Where the last component of a path begins.
#ifndef PONDEL_TEXT_FILE_NAME_START_H
#define PONDEL_TEXT_FILE_NAME_START_H

#include <cstddef>

// The index at which the last path component of text begins ('\' and '/'
// separate components; double-byte characters are walked whole). A trailing
// separator belongs to the last component, so "C:\A\dir\" gives the index of
// "dir\". A text without separator gives 0.
size_t FileNameStart(const char* text);

#endif
