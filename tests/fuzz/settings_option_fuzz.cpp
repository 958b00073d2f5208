// Fuzzes LoadSettings: the settings option "//c", the settings path and what
// follows from it (the creation question, the default contents, the splash).
//
// Input: the options byte (bit 0: lead bytes; bit 1: the settings file is
// there, with a MaskStr1 in [Pattern1]; bit 2: the user answers Yes to the
// creation question; bit 3: FormVisible=0 in the file, else the key is
// missing), then the texts: the program's own path (argv[0]) and the
// arguments. The settings path goes into a heap block of exactly
// kTextBufferSize bytes, the argument table into one of exactly argc states.
// Properties:
//   - every argument whose first three bytes are "//c", the c in either case,
//     is reserved and no other; argv[0] stays reserved;
//   - the last such argument decides; when its path is empty, or there is
//     none, the settings file is the program's path with the extension "ini";
//   - a settings path over 1023 bytes is never cut: the run stops with a
//     message that names it whole, before any read of the settings;
//   - otherwise every read and write of the settings uses exactly that path,
//     and the creation question names it whole;
//   - a file without MaskStr1 is written only on Yes, with the fifteen
//     default rows (the editor command names the whole path); No stops the
//     run; FormVisible other than 0 sets the timer and shows the window.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "settings/load_settings.h"
#include "settings/replace_extension.h"
#include "settings/settings_names.h"

namespace {

bool IsSettingsOption(const std::string& argument) {
    return argument.size() >= 3 && argument[0] == '/' && argument[1] == '/' &&
           (argument[2] == 'c' || argument[2] == 'C');
}

// The program's path with the extension "ini", however long.
std::string DefaultLocation(const std::string& program) {
    std::vector<char> name(program.size() + 8, '\0');
    std::memcpy(name.data(), program.c_str(), program.size() + 1);
    FUZZ_CHECK(ReplaceExtension(name.data(), name.size()));
    return std::string(name.data()) + "ini";
}

struct Run {
    int result;
    std::string settingsPath;
    std::vector<int32_t> states;
};

Run LoadWith(const std::vector<std::string>& arguments) {
    std::vector<HeapText*> texts;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        texts.push_back(new HeapText(argument));
        argv.push_back(texts.back()->get());
    }
    const int argc = static_cast<int>(argv.size());
    int32_t* states = new int32_t[argv.size()];
    for (int i = 0; i < argc; ++i) {
        states[i] = i == 0 ? 1 : 0;
    }
    HeapText settingsPath(std::string(kTextBufferSize - 1, '-'));
    int result = LoadSettings(MainWindow(), argc, argv.data(), states, settingsPath.get());
    Run run{result, settingsPath.get(), std::vector<int32_t>(states, states + argc)};
    delete[] states;
    for (HeapText* text : texts) {
        delete text;
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const bool present = (input.options & 2) != 0;
    FuzzWorld world;
    world.answerYes = (input.options & 4) != 0;
    if (present) {
        world.profile.push_back({kFirstPatternSection, kKeyFirstMask, "*.txt"});
    }
    if ((input.options & 8) != 0) {
        world.profile.push_back({kSectionProgram, kKeyFormVisible, "0"});
    }
    FuzzWorldInUse inUse(&world);
    const std::vector<std::string>& arguments = input.texts;
    const Run run = LoadWith(arguments);

    std::string chosen;
    FUZZ_CHECK(run.states[0] == 1);
    for (size_t i = 1; i < arguments.size(); ++i) {
        FUZZ_CHECK(run.states[i] == (IsSettingsOption(arguments[i]) ? 1 : 0));
        if (IsSettingsOption(arguments[i])) {
            chosen = arguments[i].substr(3);
        }
    }
    const std::string expected = chosen.empty() ? DefaultLocation(arguments[0]) : chosen;
    if (expected.size() > kTextBufferSize - 1) {
        FUZZ_CHECK(run.result == 0);
        FUZZ_CHECK(world.profilePaths.empty() && world.writes.empty());
        FUZZ_CHECK(world.dialogs.size() == 1);
        // The message names the settings path that does not fit, whole.
        FUZZ_CHECK(world.dialogs[0].text == MessageWith(kTextSettingsPathTooLong, expected));
        FUZZ_CHECK(world.dialogs[0].caption == arguments[0]);
        FUZZ_CHECK(world.dialogs[0].kind == kNoticeOk);
        return 0;
    }
    FUZZ_CHECK(run.settingsPath == expected);
    FUZZ_CHECK(!world.profilePaths.empty());
    for (const std::string& path : world.profilePaths) {
        FUZZ_CHECK(path == expected);
    }

    size_t dialog = 0;
    if (!present) {
        FUZZ_CHECK(world.dialogs.size() > dialog);
        FUZZ_CHECK(world.dialogs[dialog].text == MessageWith(kTextCreateQuestion, expected));
        FUZZ_CHECK(world.dialogs[dialog].kind == kQuestionYesNo);
        ++dialog;
        if (!world.answerYes) {
            FUZZ_CHECK(run.result == 0 && world.writes.empty() && world.dialogs.size() == 1);
            return 0;
        }
        FUZZ_CHECK(world.writes.size() == 15);
        FUZZ_CHECK(world.writes[2].key == kKeyIniEdit &&
                   world.writes[2].value == "notepad.exe \"" + expected + "\"");
        FUZZ_CHECK(world.dialogs.size() > dialog && world.dialogs[dialog].kind == kNoticeOk);
        ++dialog;
    } else {
        FUZZ_CHECK(world.writes.empty());
    }
    FUZZ_CHECK(run.result == 1 && world.dialogs.size() == dialog);
    // A new file says FormVisible=3; a file that was there, 0 or nothing (-1).
    const int32_t formVisible = !present ? 3 : (input.options & 8) != 0 ? 0 : -1;
    if (formVisible != 0) {
        FUZZ_CHECK(world.timerIntervals ==
                   std::vector<uint32_t>{static_cast<uint32_t>(formVisible) * 1000u});
        FUZZ_CHECK(world.formShown == 1);
    } else {
        FUZZ_CHECK(world.timerIntervals.empty() && world.formShown == 0);
    }
    return 0;
}
