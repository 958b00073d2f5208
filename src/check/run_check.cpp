// Mode, settings path, the file's presence, and the output: results go to
// standard output (text or JSON lines), the reason a check cannot be made to
// standard error as well. Memory that runs out ends the check with that
// reason, never with an abort.
#include "check/run_check.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "check/check_request.h"
#include "check/findings/mode.h"
#include "check/check_system.h"
#include "check/explain/mode.h"
#include "check/json_text.h"
#include "check/output_stream.h"
#include "check/pondel_beside.h"
#include "check/settings_file.h"
#include "text/fixed_texts.h"
#include "text/program_version.h"

namespace {

// Writes "pondel-check: MESSAGE", a line end and after to standard error, in
// the user's language.
void WriteError(const Wording& message, const Wording& after = Wording()) {
    // With the default after, an empty outside text is appended, so the message and its line end
    // stand alone.
    std::string text = "pondel-check: ";
    AppendWording(&text, message);
    text += "\n";
    AppendWording(&text, after);
    WriteOutput(stderr, text, kPlainOutput);
}

// In JSON the message stays English, as every reason there does.
int Impossible(const CheckRequest& request, const Wording& message, std::string* out) {
    // Standard error gets the message at once, but the JSON line is only appended to out, so the
    // caller still has to write out. In text mode out is left as it was.
    WriteError(message);
    if (request.json) {
        JsonLine line;
        JsonBegin(&line, "error");
        JsonText(&line, "message", EnglishWording(message));
        JsonEnd(&line, out);
    }
    return kCheckImpossible;
}

// What is told when memory runs out, made while there is memory, and room
// given back to tell it.
std::string* outOfMemoryError = nullptr;
std::string* outOfMemoryJson = nullptr;
void* outOfMemoryRoom = nullptr;

void MemoryRanOut() {
    std::free(outOfMemoryRoom);
    outOfMemoryRoom = nullptr;
    std::set_new_handler(nullptr);
    WriteOutput(stdout, *outOfMemoryJson, kJsonOutput);
    WriteOutput(stderr, *outOfMemoryError, kPlainOutput);
    std::_Exit(kCheckImpossible);
}

void TellWhenMemoryRunsOut(const CheckRequest& request) {
    static std::string error;
    static std::string json;
    error = "pondel-check: ";
    AppendWording(&error, kCheckOutOfMemory);
    error += "\n";
    if (request.json) {
        JsonLine line;
        JsonBegin(&line, "error");
        JsonText(&line, "message", EnglishWording(kCheckOutOfMemory));
        JsonEnd(&line, &json);
    }
    outOfMemoryError = &error;
    outOfMemoryJson = &json;
    outOfMemoryRoom = std::malloc(64 * 1024);
    std::set_new_handler(MemoryRanOut);
}

}  // namespace

int RunCheck(int argc, char** argv, const char* checkPath) {
    CheckRequest request;
    Wording error;
    if (!ReadCheckRequest(argc, argv, &request, &error)) {
        WriteError(error, kCheckUsage);
        return kCheckImpossible;
    }
    if (request.help) {
        std::string usage;
        AppendWording(&usage, kCheckUsage);
        WriteOutput(stdout, usage, kPlainOutput);
        return kCheckClean;
    }
    if (request.version) {
        WriteOutput(stdout, "pondel-check " PONDEL_VERSION_TEXT "\n", kPlainOutput);
        return kCheckClean;
    }
    TellWhenMemoryRunsOut(request);
    OutputStream output{stdout, request.json ? kJsonOutput : kPlainOutput, ""};
    std::string& out = output.text;
    std::string pondelPath = PondelBeside(checkPath, kFixedTextCodePage == kUtf8CodePage);
    std::string settingsPath = request.settingsPath.empty()
                                   ? PondelSettingsPath(pondelPath)
                                   : AbsolutePath(request.settingsPath.c_str());
    int status = kCheckImpossible;
    if (settingsPath.empty()) {
        status = Impossible(request, kCheckSettingsPathTooLong, &out);
        FinishOutput(&output);
        return status;
    }
    std::string bytes;
    std::string reason;
    const SettingsRead read = ReadSettingsFile(settingsPath, &bytes, &reason);
    // A file too large for the check is not explained either: the run reads
    // it whole, as Pondel would.
    if (request.firstFile < argc && read != kSettingsTooLarge) {
        // The run reads the settings as Pondel does; these bytes only told
        // whether they can be read.
        std::string().swap(bytes);
        status = ExplainRun(request, argc, argv, pondelPath, settingsPath, &output);
    } else if (read == kSettingsRead) {
        status = CheckSettings(settingsPath, request.settingsPath.empty(), std::move(bytes),
                               pondelPath, request.json, &output);
    }
    if (read == kSettingsMissing) {
        status = Impossible(request, Wording(kCheckNoSettingsFile, {settingsPath}), &out);
    } else if (read == kSettingsUnreadable) {
        status = Impossible(request, Wording(kCheckSettingsUnreadable, {settingsPath, reason}),
                            &out);
    } else if (read == kSettingsNotAFile) {
        status = Impossible(request, Wording(kCheckSettingsNotAFile, {settingsPath}), &out);
    } else if (read == kSettingsTooLarge) {
        status = Impossible(
            request,
            Wording(kCheckSettingsTooLarge, {settingsPath, std::to_string(kMostSettingsBytes)}),
            &out);
    }
    FinishOutput(&output);
    return status;
}
