// The explain mode: the real run of Pondel on the files, made on the recording
// platform, and its explanation written out.
#ifndef PONDEL_CHECK_EXPLAIN_MODE_H
#define PONDEL_CHECK_EXPLAIN_MODE_H

#include <string>

#include "check/check_request.h"
#include "check/output_stream.h"

// Runs RunDriver as Pondel at pondelPath would run it on the request's files
// (with "//c" and settingsPath first when the request names the settings),
// writing the explanation to out as it goes. Returns the exit status: 0 when
// every command would start, 2 when one would not, a file would not be passed
// on, or the run would stop before its stages.
int ExplainRun(const CheckRequest& request, int argc, char** argv,
               const std::string& pondelPath, const std::string& settingsPath,
               OutputStream* out);

#endif
