// List entries. The plain entry (the quoted long form, the bare short form) is
// what most programs expect, and it is used as it is wherever it already reads
// back as one argument; only where it would not (a trailing backslash before
// the closing quote, a quote in a name, a bare name with a space) is it quoted
// or escaped by the Windows convention.
#include "dispatch/list_entry.h"

#include <cstring>

#include "dispatch/run_driver.h"
#include "dispatch/stages.h"
#include "settings/settings_names.h"
#include "text/bounded_text.h"
#include "text/fixed_texts.h"
#include "text/quote_argument.h"

namespace {

void ReportUnfitArgument(WindowHandle owner, const char* caption, const char* path) {
    const TextPiece pieces[] = {
        {kTextStartFailedBefore, 1}, {path, 0}, {kTextArgumentTooLong, 1}};
    ShowMessage(owner, pieces, 3, caption, kNoticeOk);
}

}  // namespace

int AddListEntry(WindowHandle owner, const char* caption, const char* path,
                 const ResolvedName& name, int32_t useDosName, char* list) {
    char entry[kTextBufferSize] = "";
    int fits = name.result >= 0;
    if (fits) {
        const char* form = useDosName != 0 ? name.shortForm : name.longForm;
        if (useDosName != 0 && !NeedsQuotes(form)) {
            fits = CopyText(entry, sizeof(entry), form);
        } else {
            fits = AppendQuotedArgument(entry, sizeof(entry), form);
        }
    }
    if (!fits) {
        ReportUnfitArgument(owner, caption, path);
        return kListUnfit;
    }
    size_t used = std::strlen(list);
    if (used == 0) {
        CopyText(list, kTextBufferSize, entry);
        return kListAdded;
    }
    if (used + 1 + std::strlen(entry) > kTextBufferSize - 1) {
        return kListFull;
    }
    AppendText(list, kTextBufferSize, " ");
    AppendText(list, kTextBufferSize, entry);
    return kListAdded;
}

int TakeArgument(RunState* run, int i, const char* section, const ResolvedName& name) {
    int32_t useDosName = ReadProfileInt(section, kKeyUseDosName, 0, run->settingsPath);
    int added =
        AddListEntry(run->owner, run->argv[0], run->argv[i], name, useDosName, run->fileList);
    if (added == kListFull) {
        return 0;
    }
    run->argStates[i] = asDispatched;
    return added != kListAdded || ReadProfileInt(section, kKeySingleProc, 0, run->settingsPath) != 0;
}
