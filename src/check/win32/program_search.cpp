// The program a start would find on Windows, searched as CreateProcessA
// searches for the first token of a command line: a quoted token runs to its
// closing quote; an unquoted one is tried up to each space in turn (so
// C:\Program Files\x.exe is found without quotes). A name without an
// extension gets ".exe". A name with a path is taken from the current
// directory; a bare name is looked for in Pondel's folder, the current
// directory, the system folders and PATH, in that order (SearchPathA with
// that list).
#include <windows.h>

#include <vector>

#include "check/check_system.h"
#include "check/win32/joined_path.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

std::string SystemFolder(UINT(WINAPI* get)(LPSTR, UINT)) {
    char folder[MAX_PATH];
    UINT length = get(folder, sizeof(folder));
    return length > 0 && length < sizeof(folder) ? std::string(folder) : std::string();
}

std::string SearchList(const std::string& currentDirectory, const char* pondelPath) {
    std::string pondelFolder(pondelPath, FileNameStart(pondelPath));
    std::string windows = SystemFolder(GetWindowsDirectoryA);
    std::string list = pondelFolder + ";" + currentDirectory + ";" +
                       SystemFolder(GetSystemDirectoryA) + ";" + windows + "\\System;" + windows;
    DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size > 0) {
        std::string path(size, '\0');
        DWORD length = GetEnvironmentVariableA("PATH", &path[0], size);
        path.resize(length < size ? length : 0);
        list += ";" + path;
    }
    return list;
}

bool HasPath(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

bool HasExtension(const std::string& name) {
    return name.find('.', FileNameStart(name.c_str())) != std::string::npos;
}

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file name starts, "" when there is none.
std::string Find(const std::string& name, const std::string& currentDirectory,
                 const std::string& searchList) {
    std::string file = HasExtension(name) ? name : name + ".exe";
    if (HasPath(name)) {
        std::string full = JoinedFullPath(currentDirectory, file.c_str());
        return !full.empty() && IsFile(full) ? full : std::string();
    }
    char found[MAX_PATH * 4];
    DWORD length = SearchPathA(searchList.c_str(), name.c_str(), ".exe", sizeof(found), found,
                               nullptr);
    return length > 0 && length < sizeof(found) && IsFile(found) ? std::string(found)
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
                            const char* pondelPath) {
    ProgramSearch search;
    search.found = 0;
    std::vector<std::string> names = Candidates(commandLine);
    search.name = names.front();
    if (search.name.empty()) {
        search.failure = "the command line names no program";
        return search;
    }
    std::string searchList = SearchList(currentDirectory, pondelPath);
    for (const std::string& name : names) {
        std::string found = Find(name, currentDirectory, searchList);
        if (!found.empty()) {
            search.found = 1;
            search.name = name;
            search.program = found;
            return search;
        }
    }
    search.failure = HasPath(search.name)
                         ? "there is no such file"
                         : "it is not in Pondel's folder, the current directory, the system "
                           "folders or PATH";
    return search;
}

bool StartsWithArgumentVector() { return false; }
