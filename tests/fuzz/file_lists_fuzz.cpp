// Fuzzes the building and splitting of file lists: the whole run (RunDriver:
// the settings, the pattern stage, the default stage, the launcher) on a
// world of an in-memory settings file and file system, with arguments made
// from the input.
//
// Input: the options byte (bit 0: lead bytes; bit 1: '/' as the system's
// separator, else '\'; bits 2-3: SingleProc and UseDosName of [Default];
// bit 4: every third start fails and the user asks for the settings editor;
// bit 5: ExecPath=$P in every section), then the texts:
//   - the masks: [Pattern1], [Pattern2], ... separated by ';', the masks
//     MaskStr1, MaskStr2, ... of each separated by '|' (at most four of each;
//     an empty one ends its list, as in a settings file);
//   - per pattern, separated by ';', the letters of its keys set to 1: 's'
//     SingleProc, 'd' UseDosName;
//   - the arguments (at most 48), each a byte of what the file system knows
//     of it (bits 0-1: a file, missing, a directory, missing; bit 2: the
//     search finds its entry; bits 3-4: no short name, a plain one, one with
//     a space, one with a quote; bits 5-7: how much longer the stored name
//     is than the name typed), then its path.
// Each pattern's ExecProg is "P<n> $P -", [Default]'s "D $P -", and IniEdit
// "E x.ini", so that a command tells its section and where its list ends.
// Properties:
//   - no file is lost, doubled or changed: every argument that is not a
//     settings option ends in exactly one list, or is reported in a message
//     that names it (exactly when its entry cannot be written in 1023 bytes
//     or as one argument at all); every list is started, and its entries
//     read back by the Windows convention as the names of the arguments it
//     took (the long form, or the short form with UseDosName), in argument
//     order within a section;
//   - each argument goes to the first pattern whose masks take its name, or
//     to [Default] when none does;
//   - no list passes 1023 bytes, and a list is closed before that only when
//     the next entry would pass it; with SingleProc 0 a list holds one entry;
//   - no command line is cut: each is its template with the list in place
//     of "$P";
//   - with ExecPath "$P" each command starts in the folder of its list's
//     last file (the starting folder when that is ""), and a name given
//     relative to the starting folder reaches it as the full path there.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "dispatch/match_mask.h"
#include "dispatch/resolve_name.h"
#include "dispatch/run_driver.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "settings/settings_names.h"
#include "split_arguments.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"
#include "text/windows_command_line.h"

namespace {

const char kProgram[] = "C:\\Tools\\Pondel.exe";
const size_t kMostPatterns = 4;
const size_t kMostMasks = 4;
const size_t kMostArguments = 48;
const size_t kLongestList = kTextBufferSize - 1;

std::vector<std::string> SplitAt(const std::string& text, char separator, size_t most) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c != separator) {
            parts.back() += c;
        } else if (parts.size() < most) {
            parts.emplace_back();
        } else {
            break;
        }
    }
    return parts;
}

struct Pattern {
    std::vector<std::string> masks;  // up to the first empty one
    bool singleProc;
    bool useDosName;
};

struct Settings {
    std::vector<Pattern> patterns;  // up to the first without MaskStr1
    bool singleProc;                // [Default]'s SingleProc
    bool useDosName;                // [Default]'s UseDosName
    bool folderOfList;              // ExecPath=$P everywhere
};

std::string PatternSection(size_t n) { return "Pattern" + std::to_string(n + 1); }

std::string ProgramOf(size_t pattern) { return "P" + std::to_string(pattern + 1); }

Settings WriteSettings(const FuzzInput& input, FuzzWorld* world) {
    Settings settings{
        {}, (input.options & 4) != 0, (input.options & 8) != 0, (input.options & 32) != 0};
    const std::vector<std::string> flags =
        SplitAt(input.texts.size() > 1 ? input.texts[1] : "", ';', kMostPatterns);
    world->profile = {{kSectionProgram, kKeyFormVisible, "0"},
                      {kSectionProgram, kKeyIniEdit, "E x.ini"},
                      {kSectionDefault, kKeyExecProg, "D $P -"},
                      {kSectionDefault, kKeySingleProc, settings.singleProc ? "1" : "0"},
                      {kSectionDefault, kKeyUseDosName, settings.useDosName ? "1" : "0"}};
    if (settings.folderOfList) {
        world->profile.push_back({kSectionDefault, kKeyExecPath, "$P"});
    }
    std::vector<std::string> sections = SplitAt(input.texts[0], ';', kMostPatterns);
    bool listGoesOn = true;
    for (size_t n = 0; n < sections.size(); ++n) {
        const std::string section = PatternSection(n);
        const std::string keys = n < flags.size() ? flags[n] : "";
        const bool singleProc = keys.find('s') != std::string::npos;
        const bool useDosName = keys.find('d') != std::string::npos;
        Pattern pattern{{}, singleProc, useDosName};
        std::vector<std::string> masks = SplitAt(sections[n], '|', kMostMasks);
        // A settings file without a mask in [Pattern1] would be offered to be
        // created; every run here has one.
        if (n == 0 && masks[0].empty()) {
            masks[0] = "*.*";
        }
        bool masksGoOn = true;
        for (size_t k = 0; k < masks.size(); ++k) {
            world->profile.push_back({section, "MaskStr" + std::to_string(k + 1), masks[k]});
            masksGoOn = masksGoOn && !masks[k].empty();
            if (masksGoOn) {
                pattern.masks.push_back(masks[k]);
            }
        }
        world->profile.push_back({section, kKeyExecProg, ProgramOf(n) + " $P -"});
        world->profile.push_back({section, kKeySingleProc, pattern.singleProc ? "1" : "0"});
        world->profile.push_back({section, kKeyUseDosName, pattern.useDosName ? "1" : "0"});
        if (settings.folderOfList) {
            world->profile.push_back({section, kKeyExecPath, "$P"});
        }
        listGoesOn = listGoesOn && !pattern.masks.empty();
        if (listGoesOn) {
            settings.patterns.push_back(pattern);
        }
    }
    return settings;
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The argument's path, and what the file system knows of it.
std::string AddArgument(const std::string& text, FuzzWorld* world) {
    const unsigned bits = text.empty() ? 0u : static_cast<unsigned char>(text[0]);
    const std::string path = text.empty() ? "" : text.substr(1);
    // A missing path has a code of its own that is not 0, the NUL between texts.
    const PathKind kinds[] = {kPathFile, kPathMissing, kPathDirectory, kPathMissing};
    const size_t longer = ((bits >> 5) & 7) * ((bits >> 5) & 7) * 20;
    std::string stored = WithoutSeparators(path.substr(FileNameStart(path.c_str())));
    stored = (stored.empty() ? "x" : stored) + std::string(longer, 'x');
    const std::string shortNames[] = {"", UpperAscii(stored.substr(0, 8)), "S N~1", "Q\"~1"};
    world->entries.push_back(
        {path, kinds[bits & 3], (bits & 4) != 0, stored, shortNames[(bits >> 3) & 3]});
    return path;
}

bool IsSettingsOption(const std::string& argument) {
    return argument.size() >= 3 && argument[0] == '/' && argument[1] == '/' &&
           (argument[2] == 'c' || argument[2] == 'C');
}

// name depends on the current directory: in a world of '/' separators one
// that does not begin with '/', else all but "X:\..." and "\\..." (either
// separator).
bool IsRelative(const std::string& name) {
    auto separator = [&](size_t i) {
        return i < name.size() && (name[i] == '\\' || name[i] == '/');
    };
    if (name.empty()) {
        return false;
    }
    if (CurrentFuzzWorld("IsRelative").separator == '/') {
        return name[0] != '/';
    }
    const bool drive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
                       name[1] == ':';
    return !(drive && separator(2)) && !(separator(0) && separator(1));
}

// What the run should make of one argument.
struct Expected {
    std::string section;  // the section whose list takes it
    std::string name;     // its entry read back
    bool unfit;           // no entry of it fits or reads back: reported
    bool impossible;      // ... because its name ends with half a character
};

Expected Expect(const std::string& path, const Settings& settings) {
    ResolvedName resolved;
    Resolve(path.c_str(), &resolved);
    Expected expected{kSectionDefault, "", resolved.result == kResolveTooLong, false};
    bool useDosName = settings.useDosName;
    if (!expected.unfit) {
        const char* name = resolved.longForm + FileNameStart(resolved.longForm);
        for (size_t n = 0; n < settings.patterns.size() && expected.section == kSectionDefault;
             ++n) {
            for (const std::string& mask : settings.patterns[n].masks) {
                if (MatchMask(name, mask.c_str()) == 0) {
                    expected.section = PatternSection(n);
                    useDosName = settings.patterns[n].useDosName;
                    break;
                }
            }
        }
    }
    if (expected.unfit) {
        return expected;
    }
    expected.name = useDosName ? resolved.shortForm : resolved.longForm;
    // A command that starts in the file's folder gets a relative name whole.
    if (settings.folderOfList && IsRelative(expected.name)) {
        expected.name = FuzzStartingDirectory() + expected.name;
    }
    char entry[kTextBufferSize] = "";
    QuoteResult written = AppendQuotedArgument(entry, sizeof(entry), expected.name.c_str());
    if (useDosName && !NeedsQuotes(expected.name.c_str())) {
        written = kQuoted;  // written bare: the form fits, as it was resolved into 1023 bytes
    }
    expected.unfit = written != kQuoted;
    expected.impossible = written == kQuoteImpossible;
    return expected;
}

// A started command of a pattern or [Default]: its section and its list read back.
struct Command {
    std::string section;  // "" for the settings editor
    std::string list;
    std::vector<std::string> entries;
};

Command ReadCommand(const FuzzStart& start, const Settings& settings) {
    const std::string& line = start.commandLine;
    // The program gets the arguments its command line reads as.
    const std::vector<std::string>& arguments = start.arguments;
    FUZZ_CHECK(arguments == SplitArguments(line));
    FUZZ_CHECK(!arguments.empty());
    if (arguments[0] == "E") {
        FUZZ_CHECK(line == "E x.ini");
        return {"", "", {}};
    }
    std::string section;
    if (arguments[0] == "D") {
        section = kSectionDefault;
    }
    for (size_t n = 0; n < settings.patterns.size(); ++n) {
        if (arguments[0] == ProgramOf(n)) {
            section = PatternSection(n);
        }
    }
    FUZZ_CHECK(!section.empty());
    // The template around the list, whole: never cut.
    const std::string before = arguments[0] + " ";
    FUZZ_CHECK(line.size() > before.size() + 2);
    FUZZ_CHECK(line.compare(0, before.size(), before) == 0);
    FUZZ_CHECK(line.compare(line.size() - 2, 2, " -") == 0);
    Command command{section, line.substr(before.size(), line.size() - before.size() - 2), {}};
    FUZZ_CHECK(!command.list.empty() && command.list.size() <= kLongestList);
    FUZZ_CHECK(arguments.size() >= 3 && arguments.back() == "-");
    command.entries.assign(arguments.begin() + 1, arguments.end() - 1);
    return command;
}

bool TakesOneFile(const std::string& section, const Settings& settings) {
    for (size_t n = 0; n < settings.patterns.size(); ++n) {
        if (section == PatternSection(n)) {
            return !settings.patterns[n].singleProc;
        }
    }
    return !settings.singleProc;
}

void CheckRun(const FuzzWorld& world, const std::vector<std::string>& argv,
              const Settings& settings) {
    const size_t argc = argv.size();
    std::vector<Expected> expected(argc);
    for (size_t i = 1; i < argc; ++i) {
        expected[i] = Expect(argv[i], settings);
    }
    // What became of each argument, from the lists the stages built.
    std::vector<int> taken(argc, 0);
    std::vector<int> reported(argc, 0);
    std::vector<std::string> entryOf(argc);
    for (const FuzzListEntry& event : world.listEntries) {
        const size_t i = static_cast<size_t>(event.argument);
        FUZZ_CHECK(i >= 1 && i < argc && !IsSettingsOption(argv[i]));
        FUZZ_CHECK(taken[i] == 0 && reported[i] == 0);
        if (event.added == kListAdded) {
            ++taken[i];
            entryOf[i] = event.entry;
            FUZZ_CHECK(!expected[i].unfit);
            FUZZ_CHECK(event.section == expected[i].section);
        } else if (event.added == kListUnfit) {
            ++reported[i];
            FUZZ_CHECK(expected[i].unfit);
        } else {
            FUZZ_CHECK(event.added == kListFull && event.section == expected[i].section);
        }
    }
    size_t unfitCount = 0;
    for (size_t i = 1; i < argc; ++i) {
        if (IsSettingsOption(argv[i])) {
            continue;
        }
        FUZZ_CHECK(taken[i] + reported[i] == 1);
        unfitCount += reported[i];
    }
    // Each report names its argument whole, with the reason.
    size_t notices = 0;
    for (const FuzzDialog& dialog : world.dialogs) {
        if (dialog.kind != kNoticeOk) {
            continue;
        }
        bool named = false;
        for (size_t i = 1; i < argc && !named; ++i) {
            const TextId reason =
                expected[i].impossible ? kTextArgumentEndsInCharacter : kTextArgumentTooLong;
            named = reported[i] == 1 && dialog.text == MessageWith(reason, argv[i]);
        }
        FUZZ_CHECK(named);
        ++notices;
    }
    FUZZ_CHECK(notices == unfitCount);

    // Each command started the list built just before it, whole and in order.
    std::vector<std::string> sectionsSeen;
    std::vector<size_t> lastArgument;
    size_t event = 0;
    for (const FuzzStart& start : world.starts) {
        const Command command = ReadCommand(start, settings);
        if (command.section.empty()) {
            continue;
        }
        std::vector<std::string> names;
        size_t listLength = 0;
        for (; event < start.listEntriesBefore; ++event) {
            const FuzzListEntry& entry = world.listEntries[event];
            const size_t i = static_cast<size_t>(entry.argument);
            if (entry.added == kListFull) {
                // Closed only when the entry would pass the limit.
                FUZZ_CHECK(entry.section == command.section);
                FUZZ_CHECK(listLength > 0 && listLength + 1 + entryOf[i].size() > kLongestList);
            }
            if (entry.added != kListAdded) {
                continue;
            }
            FUZZ_CHECK(entry.section == command.section);
            names.push_back(expected[i].name);
            listLength += (listLength > 0 ? 1 : 0) + entry.entry.size();
            size_t s = 0;
            while (s < sectionsSeen.size() && sectionsSeen[s] != entry.section) {
                ++s;
            }
            if (s == sectionsSeen.size()) {
                sectionsSeen.push_back(entry.section);
                lastArgument.push_back(0);
            }
            FUZZ_CHECK(i > lastArgument[s]);
            lastArgument[s] = i;
        }
        FUZZ_CHECK(command.entries == names);
        FUZZ_CHECK(command.list.size() == listLength);
        FUZZ_CHECK(!TakesOneFile(command.section, settings) || names.size() == 1);
        if (settings.folderOfList) {
            const std::string& last = command.entries.back();
            FUZZ_CHECK(start.directory == last.substr(0, FileNameStart(last.c_str())));
        }
    }
    // Nothing was added to a list that no command started.
    for (; event < world.listEntries.size(); ++event) {
        FUZZ_CHECK(world.listEntries[event].added != kListAdded);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    FuzzWorld world;
    world.separator = (input.options & 2) != 0 ? '/' : '\\';
    const Settings settings = WriteSettings(input, &world);
    if ((input.options & 16) != 0) {
        world.answerEditAfterFailure = true;
        for (size_t i = 0; i < 3 * kMostArguments; ++i) {
            world.startFails.push_back(i % 3 == 2);
        }
    }
    std::vector<std::string> argv = {kProgram};
    for (size_t t = 2; t < input.texts.size() && argv.size() <= kMostArguments; ++t) {
        argv.push_back(AddArgument(input.texts[t], &world));
    }
    FuzzWorldInUse inUse(&world);

    std::string chosen;
    for (size_t i = 1; i < argv.size(); ++i) {
        if (IsSettingsOption(argv[i])) {
            chosen = argv[i].substr(3);
        }
    }
    std::vector<HeapText*> texts;
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        texts.push_back(new HeapText(argument));
        pointers.push_back(texts.back()->get());
    }
    DispatchBusy = 1;
    RunDriver(static_cast<int>(pointers.size()), pointers.data());
    FUZZ_CHECK(DispatchBusy == 0);
    for (HeapText* text : texts) {
        delete text;
    }
    if (chosen.size() > kTextBufferSize - 1) {
        FUZZ_CHECK(world.starts.empty());  // the settings path does not fit: the run stops
        return 0;
    }
    CheckRun(world, argv, settings);
    return 0;
}
