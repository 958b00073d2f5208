// List entries. The plain entry (the quoted long form, the bare short form) is
// what most programs expect, and it is used as it is wherever it already reads
// back as one argument; only where it would not (a trailing backslash before
// the closing quote, a quote in a name, a bare name with a space) is it quoted
// or escaped by the Windows convention.
#include "dispatch/list_entry.h"

#include <cstdlib>
#include <cstring>

#include "dispatch/batch_files.h"
#include "dispatch/launcher.h"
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

namespace {

// The text an entry is written from: the form useDosName asks for, as its
// full path for a command that changes directory, and the whole path's short
// form where the system does not take the short form as it is. Either form,
// or the full path or short form made here (in *made, to release with
// free()); null when the system cannot give what it takes (*reason says why).
const char* EntryForm(const ResolvedName& name, int32_t useDosName,
                      const ListDestination& destination, char** made, TextId* reason) {
    *made = nullptr;
    const char* form = useDosName != 0 ? name.shortForm : name.longForm;
    if (destination.changesDirectory && NamedFromCurrentDirectory(form)) {
        *made = FullPathName(form);
        if (*made == nullptr) {
            *reason = kTextArgumentNoFullPath;
            return nullptr;
        }
        form = *made;
    }
    // A file the system knows; a missing one is passed on as it was given.
    if (useDosName == 0 || name.result != kResolved || FitsSystemPathLimit(form)) {
        return form;
    }
    char* shortPath = ShortPathName(form);
    std::free(*made);
    *made = shortPath;
    if (shortPath == nullptr || !FitsSystemPathLimit(shortPath)) {
        *reason = kTextNoShortName;
        return nullptr;
    }
    return shortPath;
}

}  // namespace

ListAdd AddListEntry(WindowHandle owner, const char* caption, const char* path,
                     const ResolvedName& name, int32_t useDosName,
                     const ListDestination& destination, char* list) {
    char entry[kTextBufferSize] = "";
    QuoteResult written = kQuoteNoRoom;
    if (name.result != kResolveTooLong) {
        char* made = nullptr;
        TextId reason = kTextArgumentTooLong;
        const char* form = EntryForm(name, useDosName, destination, &made, &reason);
        if (form == nullptr) {
            std::free(made);
            ReportNotPassedOn(owner, caption, {path, kSystemText}, reason);
            return kListUnfit;
        }
        // The long form always in quotes; the short form bare where that
        // reads back as one argument.
        written = useDosName != 0 ? AppendArgument(entry, sizeof(entry), form)
                                  : AppendQuotedArgument(entry, sizeof(entry), form);
        std::free(made);
    }
    if (written != kQuoted) {
        ReportUnfitArgument(owner, caption, path, written);
        return kListUnfit;
    }
    if (destination.command != nullptr &&
        InterpreterRefusesListEntry(destination.command, list, entry)) {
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
                  const ListDestination& destination) {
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
        AddListEntry(run->owner, run->argv[0], run->argv[i], name, useDosName, destination,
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

ListDestination ListDestinationOf(const char* settingsPath, const char* launchSection,
                                  const char* programPath, ListCommand* command) {
    const bool inDefault = ReadListCommand(settingsPath, launchSection, programPath, command);
    return {command,
            CommandChangesDirectory(settingsPath, inDefault ? kSectionDefault : launchSection)};
}
