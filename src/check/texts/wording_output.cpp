// A wording in the user's language for the plain output (wording.h); apart
// from wording.cpp, as only the check programs have an output.
#include "check/check_system.h"
#include "check/texts/wording.h"
#include "messages/message_text.h"

namespace {

struct OutputFilling {
    const Wording* wording;
    std::string* out;
};

void OutputRun(void* context, const char* bytes, size_t length) {
    std::string run(bytes, length);
    AppendOutputText(static_cast<OutputFilling*>(context)->out, run.c_str(), kTranslatedText);
}

void OutputFiller(void* context, int argument) {
    OutputFilling* filling = static_cast<OutputFilling*>(context);
    const std::vector<Wording>& fillers = filling->wording->fillers;
    if (static_cast<size_t>(argument) < fillers.size()) {
        AppendWording(filling->out, fillers[static_cast<size_t>(argument)]);
    }
}

}  // namespace

void AppendWording(std::string* out, const Wording& wording) {
    if (wording.id == kCheckTextCount) {
        AppendOutputText(out, wording.outside.c_str(), kSystemText);
        return;
    }
    OutputFilling filling = {&wording, out};
    WalkPlaceholders(CheckText(wording.id), OutputRun, OutputFiller, &filling);
}
