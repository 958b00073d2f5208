// The argument vector is Pondel's own: its path, then the files as given. A
// settings file chosen with --settings reaches it as Pondel's "//c" option,
// the way a user would choose it. The explanation is written while the run
// goes on (explanation.h).
#include "check/explain/mode.h"

#include <vector>

#include "check/check_system.h"
#include "check/explain/explanation.h"
#include "check/recording/recording.h"
#include "dispatch/run_driver.h"

int ExplainRun(const CheckRequest& request, int argc, char** argv,
               const std::string& pondelPath, const std::string& settingsPath,
               OutputStream* out) {
    std::vector<std::string> texts = {pondelPath};
    if (!request.settingsPath.empty()) {
        texts.push_back("//c" + settingsPath);
    }
    int firstFile = static_cast<int>(texts.size());
    for (int i = request.firstFile; i < argc; ++i) {
        texts.push_back(argv[i]);
    }
    std::vector<char*> runArgv;
    for (std::string& text : texts) {
        runArgv.push_back(&text[0]);
    }
    runArgv.push_back(nullptr);

    ResetRecording(pondelPath.c_str(), StartingDirectory());
    Explanation explanation;
    BeginExplanation(&explanation, TheRecording(), static_cast<int>(texts.size()),
                     runArgv.data(), firstFile, settingsPath, request.json, out);
    ListenToRecording(ExplanationListener(&explanation));
    RunDriver(static_cast<int>(texts.size()), runArgv.data());
    ListenToRecording(RecordListener{nullptr, nullptr, nullptr});
    EndExplanation(&explanation);
    return ExplanationStatus(explanation);
}
