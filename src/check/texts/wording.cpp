// A wording in English (wording.h). Its texts are walked by Pondel's own
// placeholder rules (message_text.h), so the check's translations are read
// as Pondel's are and msgfmt -c checks both alike.
#include "check/texts/wording.h"

#include "messages/message_text.h"

namespace {

struct EnglishFilling {
    const Wording* wording;
    std::string* out;
};

void AppendEnglish(const Wording& wording, std::string* out);

void EnglishRun(void* context, const char* bytes, size_t length) {
    static_cast<EnglishFilling*>(context)->out->append(bytes, length);
}

void EnglishFiller(void* context, int argument) {
    EnglishFilling* filling = static_cast<EnglishFilling*>(context);
    const std::vector<Wording>& fillers = filling->wording->fillers;
    if (static_cast<size_t>(argument) < fillers.size()) {
        AppendEnglish(fillers[static_cast<size_t>(argument)], filling->out);
    }
}

void AppendEnglish(const Wording& wording, std::string* out) {
    if (wording.id == kCheckTextCount) {
        *out += wording.outside;
        return;
    }
    EnglishFilling filling = {&wording, out};
    WalkPlaceholders(EnglishCheckText(wording.id), EnglishRun, EnglishFiller, &filling);
}

}  // namespace

std::string EnglishWording(const Wording& wording) {
    std::string text;
    AppendEnglish(wording, &text);
    return text;
}
