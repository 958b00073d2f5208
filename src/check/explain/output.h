// The explanation written out: plain text for people, JSON lines for tools.
#ifndef PONDEL_CHECK_EXPLAIN_OUTPUT_H
#define PONDEL_CHECK_EXPLAIN_OUTPUT_H

#include <string>

#include "check/explain/explanation.h"

void WriteExplanationText(const Explanation& explanation, std::string* out);
void WriteExplanationJson(const Explanation& explanation, std::string* out);

// How many commands would not start.
int FailingStarts(const Explanation& explanation);

#endif
