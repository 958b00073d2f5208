// The program a start would find on Windows, searched as the Win32 layer's
// start searches for the first token of a command line: a quoted token runs to
// its closing quote; an unquoted one is tried up to each space in turn (so
// C:\Program Files\x.exe is found without quotes). A bare name is looked up by
// the start's own lookup (program_lookup.h: Pondel's folder, the system
// folders and PATH, never the current directory); a name with a path is taken
// from the recorded current directory, ".exe" added to a name without one.
#include <windows.h>

#include <vector>

#include "check/check_system.h"
#include "check/win32/joined_path.h"
#include "platform/program_lookup.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

bool HasExtension(const std::string& name) {
    return name.find('.', FileNameStart(name.c_str())) != std::string::npos;
}

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file name starts, "" when there is none.
std::string Find(const std::string& name, const std::string& currentDirectory) {
    if (!IsBareProgramName(name.c_str())) {
        std::string file = HasExtension(name) ? name : name + ".exe";
        std::string full = JoinedFullPath(currentDirectory, file.c_str());
        return !full.empty() && IsFile(full) ? full : std::string();
    }
    char found[MAX_PATH * 4];
    return LookUpBareProgram(name.c_str(), found, sizeof(found)) == kBareFound ? std::string(found)
                                                                             : std::string();
}

// The names CreateProcessA tries for the command line, in its order.
std::vector<std::string> Candidates(const char* commandLine) {
    std::vector<std::string> names;
    if (commandLine[0] == '"') {
        const char* end = commandLine + 1;
        while (*end != '\0' && *end != '"') {
            end += CharacterLength(end, 0);
        }
        names.push_back(std::string(commandLine + 1, end));
        return names;
    }
    size_t i = 0;
    for (; commandLine[i] != '\0'; i += CharacterLength(commandLine, i)) {
        if ((commandLine[i] == ' ' || commandLine[i] == '\t') && i > 0) {
            names.push_back(std::string(commandLine, i));
        }
    }
    names.push_back(std::string(commandLine, i));
    return names;
}

}  // namespace

ProgramSearch SearchProgram(const char* commandLine, const std::string& currentDirectory,
                            const char*) {
    ProgramSearch search;
    std::vector<std::string> names = Candidates(commandLine);
    search.name = names.front();
    if (search.name.empty()) {
        search.failure = "the command line names no program";
        return search;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        std::string found = Find(names[i], currentDirectory);
        if (found.empty()) {
            continue;
        }
        if (!search.found) {
            search.found = true;
            search.name = names[i];
            search.program = found;
        }
        if (i > 0) {
            search.unquotedWithBlanks = names[i];
            break;
        }
    }
    if (!search.found) {
        search.failure = IsBareProgramName(search.name.c_str())
                             ? "it is not in Pondel's folder, the system folders or PATH (the "
                               "current directory is not searched)"
                             : "there is no such file";
    }
    return search;
}

bool StartsWithArgumentVector() { return false; }
