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
    // The run's texts, and the check's own arguments they come from: a name
    // the code page lost is lost for the run too.
    std::vector<std::string> texts = {pondelPath};
    std::vector<int> ownArguments = {0};
    if (!request.settingsPath.empty()) {
        texts.push_back("//c" + settingsPath);
        ownArguments.push_back(request.settingsArgument);
    }
    int firstFile = static_cast<int>(texts.size());
    for (int i = request.firstFile; i < argc; ++i) {
        texts.push_back(argv[i]);
        ownArguments.push_back(i);
    }
    MapRunArguments(ownArguments.data(), static_cast<int>(ownArguments.size()));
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
