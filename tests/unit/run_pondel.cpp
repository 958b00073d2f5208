/*
 * Builds a null-ended argv whose pointers lead into a local vector that is complete before they
 * are taken and outlives the driver call.
 */
#include "run_pondel.h"

RunOutcome RunPondel(const std::string& programPath, const std::vector<std::string>& arguments) {
    std::vector<std::string> texts = {programPath};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(&text[0]);
    }
    argv.push_back(nullptr);
    return RunDriver(static_cast<int>(texts.size()), argv.data());
}
