// The refusal of a list entry for cmd.exe: the program choice of the command
// the list makes with the entry, asked where the command would start now.
#include "dispatch/batch_files.h"

#include <cstring>

#include "dispatch/command_template.h"
#include "dispatch/launcher.h"
#include "platform/platform.h"
#include "text/bounded_text.h"

bool ReadListCommand(const char* settingsPath, const char* launchSection, const char* programPath,
                     ListCommand* out) {
    const bool inDefault = ReadFileTemplate(settingsPath, launchSection, out->commandTemplate,
                                            sizeof(out->commandTemplate));
    // Only the pointer is kept, so the text must outlive out.
    out->programPath = programPath;
    // Sends the first entry through the full program choice; the two fields below are read only
    // once this is true.
    out->choiceKept = false;
    out->reading = kNoInterpreterReading;
    out->arguments = 0;
    return inDefault;
}

bool InterpreterRefusesListEntry(ListCommand* command, const char* list, const char* entry) {
    // Only Windows runs programs through cmd.exe.
    if (SystemProgramNaming() != kWindowsProgramNames) {
        return false;
    }
    char names[2 * kTextBufferSize] = "";
    const bool first = list[0] == '\0';
    // kCommandLineSize allows for a list of up to 1023 bytes; list and entry joined can be longer.
    char commandLine[kCommandLineSize + kTextBufferSize];
    if (!AppendText(names, sizeof(names), list) ||
        (!first && !AppendText(names, sizeof(names), " ")) ||
        !AppendText(names, sizeof(names), entry) ||
        !BuildCommandLine(command->commandTemplate, names, commandLine, sizeof(commandLine))) {
        return false;
    }
    const ListPlace place = PlaceOfList(command->commandTemplate, names);
    // With template "edit $P", list "a.txt" and entry "b.txt", place.start is 5 and before is 6,
    // so the entry stands at byte 11.
    const size_t before = std::strlen(list) + (first ? 0 : 1);
    const ListPlace entryPlace = {place.start + before, std::strlen(entry)};
    // A template of just "$P" puts the list at 0, so the list itself names the program and the
    // choice is made anew.
    if (!first && command->choiceKept && command->arguments <= place.start) {
        return InterpreterChangesNames(command->reading, command->arguments, commandLine,
                                       entryPlace);
    }
    ProgramChoice choice;
    ChooseProgramToStart(command->programPath, commandLine, entryPlace, &choice);
    // A program not found is not kept, so the next entry looks again.
    command->choiceKept = choice.account.found == kProgramFound;
    command->reading = choice.reading;
    command->arguments = choice.arguments;
    const bool refused = InterpreterRefusesEntry(choice, entryPlace);
    // Released only after the refusal test, which still reads choice.
    ReleaseProgramChoice(&choice);
    return refused;
}
