// The check's standard output, written as it is made: the text gathers in a
// buffer of whole lines, which goes to the stream whenever it holds enough,
// so that a long output is never held whole.
#ifndef PONDEL_CHECK_OUTPUT_STREAM_H
#define PONDEL_CHECK_OUTPUT_STREAM_H

#include <cstdio>
#include <string>

#include "check/check_system.h"

struct OutputStream {
    std::FILE* stream;
    OutputForm form;
    std::string text;  // whole lines not yet written
};

// Writes the lines gathered once they are many.
void SendLines(OutputStream* out);

// Writes every line gathered.
void FinishOutput(OutputStream* out);

#endif
