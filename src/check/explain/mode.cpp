// The argument vector is Pondel's own: its path, then the files as given. A
// settings file chosen with --settings reaches it as Pondel's "//c" option,
// the way a user would choose it.
#include "check/explain/mode.h"

#include <vector>

#include "check/check_system.h"
#include "check/explain/output.h"
#include "check/explain/explanation.h"
#include "check/recording/recording.h"
#include "dispatch/run_driver.h"

int ExplainRun(const CheckRequest& request, int argc, char** argv,
               const std::string& pondelPath, const std::string& settingsPath,
               std::string* out) {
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
    RunDriver(static_cast<int>(texts.size()), runArgv.data());

    Explanation explanation;
    Explain(TheRecording(), static_cast<int>(texts.size()), runArgv.data(), firstFile,
            &explanation);
    explanation.settingsPath = settingsPath;
    // The files are numbered as the check was given them.
    for (FileStory& file : explanation.files) {
        file.argument -= firstFile - 1;
    }
    for (CommandStory& command : explanation.commands) {
        for (int& file : command.files) {
            file -= firstFile - 1;
        }
    }
    if (request.json) {
        WriteExplanationJson(explanation, out);
    } else {
        WriteExplanationText(explanation, out);
    }
    bool problems = FailingStarts(explanation) > 0 || !explanation.stagesRan;
    for (const FileStory& file : explanation.files) {
        problems = problems || file.notPassedOn;
    }
    return problems ? 2 : 0;
}
