// Fuzzes the settings editor's command: LaunchCommand with no file list, on a
// settings file whose IniEdit is any value.
//
// Input: the options byte (bit 0: lead bytes; bit 1: [Default] has the
// ExecProg of the second text, else none; bit 2: [IniEdit] has ExecPath=$P),
// then IniEdit's value (read, as every value, cut to 1023 bytes) and
// [Default]'s ExecProg. Properties:
//   - an empty IniEdit starts nothing and shows the usage notice;
//   - otherwise exactly one command is built, never cut: the template (the
//     editor token, or [Default]'s ExecProg when that token is empty) with
//     the file token written where its "$P" is, else after it and a space;
//     the program gets the arguments the command reads as, and it starts
//     unless its program token is empty (then the failed start's question
//     is the one message);
//   - the file token, written so, reads back by the Windows convention as
//     exactly one argument, the token itself, and as the last argument of the
//     command when nothing follows it (and the template before it leaves an
//     argument, not the program token, with no quote of its own open); an
//     empty token adds nothing;
//   - a file token that has no such writing within the list's 1023 bytes (it
//     needs quotes and they do not fit, or it ends with half a double-byte
//     character) starts nothing: a message names it whole, with the reason;
//   - an editor token without blanks and without "$P" is the program of the
//     command, and the file token its only argument;
//   - ExecPath "$P" of [IniEdit] makes the file token's folder the current
//     directory.
#include <string>
#include <vector>

#include "dispatch/command_template.h"
#include "dispatch/get_token.h"
#include "dispatch/launcher.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "settings/settings_names.h"
#include "split_arguments.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

const char kSettingsPath[] = "C:\\Tools\\Pondel.ini";

// A value as a read gives it: whole characters, at most 1023 bytes.
std::string AsRead(const std::string& value) {
    size_t used = 0;
    while (used < value.size() &&
           used + CharacterLength(value.c_str(), used) <= kTextBufferSize - 1) {
        used += CharacterLength(value.c_str(), used);
    }
    return value.substr(0, used);
}

std::string Token(const std::string& text, int n) {
    HeapText in(text);
    HeapText out(text);
    GetToken(in.get(), n, out.get());
    return out.get();
}

bool HasBlank(const std::string& text) { return text.find_first_of(" \t") != std::string::npos; }

// Why a file token cannot be passed as one argument: true and the message's
// reason, or false when it can. It holds no quote of its own (GetToken drops
// them).
bool WhyUnfit(const std::string& file, TextId* reason) {
    if (WithoutLoneLeadByte(file) != file) {
        *reason = kTextArgumentEndsInCharacter;
        return true;
    }
    bool blank = false;
    size_t trailingBackslashes = 0;
    for (size_t i = 0; i < file.size(); i += CharacterLength(file.c_str(), i)) {
        const bool single = CharacterLength(file.c_str(), i) == 1;
        blank = blank || (single && (file[i] == ' ' || file[i] == '\t'));
        trailingBackslashes = single && file[i] == '\\' ? trailingBackslashes + 1 : 0;
    }
    // In quotes, with the backslashes before the closing quote doubled.
    const bool fits = file.size() + 2 + trailingBackslashes <= kTextBufferSize - 1;
    *reason = kTextArgumentTooLong;
    return blank && !fits;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    input.texts.resize(2);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    FuzzWorld world;
    world.profile.push_back({kSectionProgram, kKeyIniEdit, input.texts[0]});
    if ((input.options & 2) != 0) {
        world.profile.push_back({kSectionDefault, kKeyExecProg, input.texts[1]});
    }
    const bool folderOfFile = (input.options & 4) != 0;
    if (folderOfFile) {
        world.profile.push_back({kSectionEditor, kKeyExecPath, "$P"});
    }
    FuzzWorldInUse inUse(&world);
    FUZZ_CHECK(LaunchCommand(MainWindow(), "pondel", kSettingsPath, "", "") == kLaunchDone);

    const std::string iniEdit = AsRead(input.texts[0]);
    if (iniEdit.empty()) {
        FUZZ_CHECK(world.starts.empty() && world.dialogs.size() == 1);
        return 0;
    }
    const std::string editor = Token(iniEdit, 0);
    const std::string file = Token(iniEdit, 1);
    TextId unfit = kTextArgumentTooLong;
    if (WhyUnfit(file, &unfit)) {
        FUZZ_CHECK(world.starts.empty() && world.dialogs.size() == 1);
        FUZZ_CHECK(world.dialogs[0].text == MessageWith(unfit, file));
        FUZZ_CHECK(world.dialogs[0].kind == kNoticeOk);
        return 0;
    }
    FUZZ_CHECK(world.starts.size() == 1);
    const std::string commandLine = world.starts[0].commandLine;
    // The program gets the arguments its command line reads as; a command
    // line whose program token is empty names no program, and its start
    // fails with the question whether to edit the settings.
    const std::vector<std::string>& started = world.starts[0].arguments;
    FUZZ_CHECK(started == SplitArguments(commandLine));
    const bool namesProgram = !started.empty() && !started[0].empty();
    FUZZ_CHECK(world.starts[0].found == namesProgram);
    FUZZ_CHECK(world.dialogs.size() == (namesProgram ? 0u : 1u));
    FUZZ_CHECK(namesProgram || world.dialogs[0].kind == kStopOkCancel);
    const std::string commandTemplate = !editor.empty()            ? editor
                                        : (input.options & 2) != 0 ? AsRead(input.texts[1])
                                                                   : std::string(kDefaultExecProg);

    // Where the file token went, and what follows it.
    const long at = FindPlaceholder(commandTemplate.c_str());
    std::string before = commandTemplate;
    std::string after;
    if (at >= 0) {
        before = commandTemplate.substr(0, static_cast<size_t>(at));
        after = commandTemplate.substr(static_cast<size_t>(at) + 2);
    } else if (!commandTemplate.empty()) {
        before += " ";
    }
    FUZZ_CHECK(commandLine.size() >= before.size() + after.size());
    FUZZ_CHECK(StartsWith(commandLine, before) && EndsWith(commandLine, after));
    const std::string written =
        commandLine.substr(before.size(), commandLine.size() - before.size() - after.size());

    if (file.empty()) {
        FUZZ_CHECK(written.empty());
    } else {
        FUZZ_CHECK(SplitArguments("p " + written) == (std::vector<std::string>{"p", file}));
        // Where the template leaves a new argument for it (not the program
        // token, nor the rest of an argument of its own, such as one whose
        // quote it leaves open) and nothing follows, it is the command's last.
        const std::vector<std::string> probe = SplitArguments(before + "x");
        const bool newArgument = probe.size() >= 2 &&
                                 probe.size() == SplitArguments(before).size() + 1 &&
                                 probe.back() == "x";
        if (after.empty() && newArgument) {
            FUZZ_CHECK(started.back() == file);
        }
    }
    // A token that ends with half a character names no program: the byte
    // after it (the space before the list) would be its second half.
    if (!editor.empty() && !HasBlank(editor) && at < 0 && WithoutLoneLeadByte(editor) == editor) {
        std::vector<std::string> expected = {editor};
        if (!file.empty()) {
            expected.push_back(file);
        }
        FUZZ_CHECK(started == expected);
    }

    const std::string folder = file.substr(0, FileNameStart(file.c_str()));
    if (folderOfFile && !editor.empty() && !folder.empty()) {
        FUZZ_CHECK(world.directoryChanges == std::vector<std::string>{folder});
    } else {
        FUZZ_CHECK(world.directoryChanges.empty());
    }
    return 0;
}
