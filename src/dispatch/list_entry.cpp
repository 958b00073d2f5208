// List entries. The plain entry (the quoted long form, the bare short form) is
// what most programs expect, and it is used as it is wherever it already reads
// back as one argument; only where it would not (a trailing backslash before
// the closing quote, a quote in a name, a bare name with a space) is it quoted
// or escaped by the Windows convention.
#include "dispatch/list_entry.h"

#include <cstring>

#include "dispatch/batch_files.h"
#include "dispatch/run_driver.h"
#include "dispatch/stages.h"
#include "settings/settings_names.h"
#include "text/bounded_text.h"
#include "messages/message_text.h"

void ReportUnfitArgument(WindowHandle owner, const char* caption, const char* path,
                         QuoteResult written) {
    ReportNotPassedOn(owner, caption, {path, kSystemText},
                      written == kQuoteImpossible ? kTextArgumentEndsInCharacter
                                                  : kTextArgumentTooLong);
}

void ReportNotPassedOn(WindowHandle owner, const char* caption, const TextPiece& path,
                       TextId reason) {
    ShowTextMessage(owner, caption, kNoticeOk, reason, &path, 1);
}

ListAdd AddListEntry(WindowHandle owner, const char* caption, const char* path,
                     const ResolvedName& name, int32_t useDosName, ListCommand* command,
                     char* list) {
    char entry[kTextBufferSize] = "";
    QuoteResult written = kQuoteNoRoom;
    if (name.result != kResolveTooLong) {
        // The long form always in quotes; the short form bare where that
        // reads back as one argument.
        written = useDosName != 0 ? AppendArgument(entry, sizeof(entry), name.shortForm)
                                  : AppendQuotedArgument(entry, sizeof(entry), name.longForm);
    }
    if (written != kQuoted) {
        ReportUnfitArgument(owner, caption, path, written);
        return kListUnfit;
    }
    if (command != nullptr && InterpreterRefusesListEntry(command, list, entry)) {
        ReportNotPassedOn(owner, caption, {path, kSystemText}, kTextArgumentChangedByBatchFile);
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

bool TakeArgument(RunState* run, int i, const char* section, const ResolvedName& name,
                  ListCommand* command) {
    // A name the code page lost characters of is not passed on at all: what
    // the program got names no file, or another one.
    const char* lostName = LostArgumentName(i);
    if (lostName != nullptr) {
        ReportNotPassedOn(run->owner, run->argv[0], {lostName, kUtf8Text},
                          kTextArgumentNotInCodePage);
        ObserveListEntry(section, i, "", kListUnfit);
        run->argStates[i] = asDispatched;
        run->incomplete = true;
        return true;
    }
    int32_t useDosName = ReadProfileInt(section, kKeyUseDosName, 0, run->settingsPath);
    size_t used = std::strlen(run->fileList);
    ListAdd added =
        AddListEntry(run->owner, run->argv[0], run->argv[i], name, useDosName, command,
                     run->fileList);
    // The new entry follows the separating space, if any.
    size_t entry = added == kListAdded && used > 0 ? used + 1 : used;
    ObserveListEntry(section, i, run->fileList + entry, added);
    if (added == kListFull) {
        return false;
    }
    run->argStates[i] = asDispatched;
    run->incomplete = run->incomplete || added == kListUnfit;
    return added != kListAdded || ReadProfileInt(section, kKeySingleProc, 0, run->settingsPath) != 0;
}
