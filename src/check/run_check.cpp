// Mode, settings path, the file's presence, and the output: results go to
// standard output (text or JSON lines), the reason a check cannot be made to
// standard error as well.
#include "check/run_check.h"

#include <cstdio>
#include <string>

#include "check/check_request.h"
#include "check/findings/mode.h"
#include "check/check_system.h"
#include "check/explain/mode.h"
#include "check/json_text.h"
#include "check/pondel_beside.h"
#include "check/settings_file.h"
#include "text/fixed_texts.h"
#include "text/program_version.h"

namespace {

void WritePlain(std::FILE* stream, const std::string& systemText) {
    std::string text;
    AppendOutputText(&text, systemText.c_str(), kSystemText);
    WriteOutput(stream, text, kPlainOutput);
}

int Impossible(const CheckRequest& request, const std::string& message, std::string* out) {
    WritePlain(stderr, "pondel-check: " + message + "\n");
    if (request.json) {
        JsonLine line;
        JsonBegin(&line, "error");
        JsonText(&line, "message", message);
        JsonEnd(&line, out);
    }
    return kCheckImpossible;
}

}  // namespace

int RunCheck(int argc, char** argv, const char* checkPath) {
    CheckRequest request;
    std::string error;
    if (!ReadCheckRequest(argc, argv, &request, &error)) {
        WritePlain(stderr, "pondel-check: " + error + "\n" + CheckUsage());
        return kCheckImpossible;
    }
    if (request.help) {
        WritePlain(stdout, CheckUsage());
        return kCheckClean;
    }
    if (request.version) {
        WritePlain(stdout, "pondel-check " PONDEL_VERSION_TEXT "\n");
        return kCheckClean;
    }
    std::string out;
    std::string pondelPath = PondelBeside(checkPath, kFixedTextCodePage == 65001);
    std::string settingsPath = request.settingsPath.empty()
                                   ? PondelSettingsPath(pondelPath)
                                   : AbsolutePath(request.settingsPath.c_str());
    int status = kCheckImpossible;
    if (settingsPath.empty()) {
        status = Impossible(request, "the settings path is too long for Pondel", &out);
        WriteOutput(stdout, out, request.json ? kJsonOutput : kPlainOutput);
        return status;
    }
    std::string bytes;
    std::string reason;
    int read = ReadSettingsFile(settingsPath, &bytes, &reason);
    if (request.firstFile < argc) {
        status = ExplainRun(request, argc, argv, pondelPath, settingsPath, &out);
    } else if (read == kSettingsRead) {
        status = CheckSettings(settingsPath, request.settingsPath.empty(), bytes, pondelPath,
                               request.json, &out);
    }
    if (read == kSettingsMissing) {
        status = Impossible(request, settingsPath + ": no settings file there (Pondel would "
                                     "offer to create one with its defaults)", &out);
    } else if (read == kSettingsUnreadable) {
        status = Impossible(request, settingsPath + ": cannot be read: " + reason, &out);
    }
    WriteOutput(stdout, out, request.json ? kJsonOutput : kPlainOutput);
    return status;
}
