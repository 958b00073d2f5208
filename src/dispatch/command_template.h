// A command line from a section's template and a file list.
#ifndef PONDEL_DISPATCH_COMMAND_TEMPLATE_H
#define PONDEL_DISPATCH_COMMAND_TEMPLATE_H

#include <cstddef>

// The index of the placeholder "$P" in the template, or -1 when there is none.
// A backslash or a lead byte protects the byte after it; the test for them
// comes first for every byte, so a double-byte character whose second byte is
// a backslash (ソ) protects the byte after it too.
long FindPlaceholder(const char* commandTemplate);

// The size a command line buffer needs for any template and list of at most
// 1023 bytes each.
constexpr size_t kCommandLineSize = 2 * 1024;

// The first "$P" replaced by list; without one, the template, a space (unless
// the template is empty) and the list. false when the command line would not
// fit in out (size bytes; out is then empty).
bool BuildCommandLine(const char* commandTemplate, const char* list, char* out, size_t size);

// Where the file list stands in a command line: its bytes
// [start, start + length) (each name one argument, blanks between).
struct ListPlace {
    size_t start;
    size_t length;
};

// Where list stands in the command line BuildCommandLine makes of it.
ListPlace PlaceOfList(const char* commandTemplate, const char* list);

#endif
