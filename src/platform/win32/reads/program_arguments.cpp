// The program's arguments from its UTF-16 command line (program_arguments.h),
// and which of them the code page could not hold (LostArgumentName). The
// split's rules look only at ASCII characters, which UTF-8 keeps as they are,
// so the UTF-8 form of the command line is split without lead bytes; each
// argument then goes from UTF-8 to the code page through UTF-16, with no best
// fit: a character the code page lacks becomes '?', and the argument is
// known as lost. In the UTF-8 program the code page holds every character.
#include "platform/win32/reads/program_arguments.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/reads/wide_text.h"

namespace {

struct Arguments {
    ArgVector utf8 = {0, nullptr};  // the arguments as the system holds them, in UTF-8
    bool* lost = nullptr;           // per argument: the code page could not hold it
};

Arguments arguments;

// Each argument of utf8 from index 1 on in the code page; null where the
// memory could not be had.
char** CodePageArguments(const ArgVector& utf8, bool* lost) {
    char** converted = static_cast<char**>(std::calloc(utf8.argc, sizeof(char*)));
    for (int i = 1; converted != nullptr && i < utf8.argc; ++i) {
        wchar_t* wide = WidenedText(CP_UTF8, utf8.argv[i]);
        converted[i] = wide != nullptr ? NarrowedText(CP_ACP, wide, &lost[i]) : nullptr;
        std::free(wide);
    }
    return converted;
}

void ReleaseAll(char** texts, int count) {
    for (int i = 0; texts != nullptr && i < count; ++i) {
        std::free(texts[i]);
    }
    std::free(texts);
}

// ownPath and texts[1..count) in one block, as an ArgVector.
bool Joined(const char* ownPath, char* const* texts, int count, ArgVector* out) {
    size_t bytes = std::strlen(ownPath) + 1;
    for (int i = 1; i < count; ++i) {
        if (texts[i] == nullptr) {
            return false;
        }
        bytes += std::strlen(texts[i]) + 1;
    }
    const size_t tableBytes = (static_cast<size_t>(count) + 1) * sizeof(char*);
    char** table = static_cast<char**>(std::malloc(tableBytes + bytes));
    if (table == nullptr) {
        return false;
    }
    char* text = reinterpret_cast<char*>(table) + tableBytes;
    for (int i = 0; i < count; ++i) {
        const char* source = i == 0 ? ownPath : texts[i];
        const size_t length = std::strlen(source);
        std::memcpy(text, source, length + 1);
        table[i] = text;
        text += length + 1;
    }
    table[count] = nullptr;
    out->argc = count;
    out->argv = table;
    return true;
}

}  // namespace

bool SplitProgramArguments(const char* ownPath, ArgVector* out) {
    out->argc = 0;
    out->argv = nullptr;
    bool lostAnything = false;
    char* utf8 = NarrowedText(CP_UTF8, GetCommandLineW(), &lostAnything);
    bool split = utf8 != nullptr && SplitCommandLineText(utf8, "", false, &arguments.utf8);
    std::free(utf8);
    if (!split) {
        return false;
    }
    arguments.lost = static_cast<bool*>(std::calloc(arguments.utf8.argc, sizeof(bool)));
    char** converted =
        arguments.lost != nullptr ? CodePageArguments(arguments.utf8, arguments.lost) : nullptr;
    bool joined = converted != nullptr && Joined(ownPath, converted, arguments.utf8.argc, out);
    ReleaseAll(converted, arguments.utf8.argc);
    if (!joined) {
        std::free(arguments.lost);
        arguments.lost = nullptr;
        ReleaseArgVector(&arguments.utf8);
    }
    return joined;
}

namespace {

// MapRunArguments' map; null while the run's arguments are the program's own.
int* runArguments = nullptr;
int runArgumentCount = 0;

}  // namespace

void MapRunArguments(const int* ownArguments, int count) {
    std::free(runArguments);
    runArguments = static_cast<int*>(std::malloc(static_cast<size_t>(count) * sizeof(int)));
    runArgumentCount = runArguments != nullptr ? count : 0;
    if (runArguments != nullptr) {
        std::memcpy(runArguments, ownArguments, static_cast<size_t>(count) * sizeof(int));
    }
}

const char* LostArgumentName(int argument) {
    if (runArguments != nullptr) {
        argument = argument >= 0 && argument < runArgumentCount ? runArguments[argument] : -1;
    }
    if (argument == 0) {
        return LostOwnProgramPath();
    }
    if (arguments.lost == nullptr || argument < 0 || argument >= arguments.utf8.argc ||
        !arguments.lost[argument]) {
        return nullptr;
    }
    return arguments.utf8.argv[argument];
}
