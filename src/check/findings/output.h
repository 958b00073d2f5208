// The findings written out: "PATH:LINE: severity: reason [code]" lines and a
// summary for people, JSON lines for tools.
#ifndef PONDEL_CHECK_FINDINGS_OUTPUT_H
#define PONDEL_CHECK_FINDINGS_OUTPUT_H

#include <string>

#include "check/findings/findings.h"
#include "check/output_stream.h"

// The findings in line order, written to out as they are made.
void WriteFindingsText(const std::string& path, const Findings& findings, OutputStream* out);
void WriteFindingsJson(const std::string& path, const Findings& findings, OutputStream* out);

#endif
