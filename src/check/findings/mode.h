// The check mode: the settings file's faults, each with its line and reason.
#ifndef PONDEL_CHECK_FINDINGS_MODE_H
#define PONDEL_CHECK_FINDINGS_MODE_H

#include <string>

#include "check/output_stream.h"

// Checks the settings file at settingsPath (its bytes already read) of the
// Pondel at pondelPath and writes the findings to out, as JSON lines when
// json is set. defaultSettings: found as Pondel finds its own, not named by
// the user. Returns the exit status: 0 no finding, 1 warnings only, 2 errors.
int CheckSettings(const std::string& settingsPath, bool defaultSettings, std::string bytes,
                  const std::string& pondelPath, bool json, OutputStream* out);

#endif
