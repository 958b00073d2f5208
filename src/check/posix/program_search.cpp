// The program a start would find on POSIX, searched as the POSIX layer's start
// searches it: the command line read by the Windows convention, its first
// argument a path when it holds a '/' (from the recorded current directory),
// else looked up by the start's own lookup (program_lookup.h: PATH without its
// empty and relative entries). Where notepad.exe is not found, xdg-open
// stands in, as in the start itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "check/check_system.h"
#include "platform/program_lookup.h"
#include "text/windows_command_line.h"

namespace {

const char kEditorName[] = "notepad.exe";
const char kEditorStandIn[] = "xdg-open";

// 0 when path can be started, else the error the start would meet.
int Runnable(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOTDIR ? ENOENT : errno;
    }
    if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) {
        return EACCES;
    }
    return 0;
}

std::string Joined(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    return directory + (directory.back() == '/' ? "" : "/") + name;
}

// The file the name starts, or the error: 0 found. A bare name is looked up
// as the start looks it up.
int Find(const std::string& name, const std::string& current, std::string* found) {
    if (!IsBareProgramName(name.c_str())) {
        *found = name[0] == '/' ? name : Joined(current, name);
        return Runnable(*found);
    }
    char path[PATH_MAX];
    switch (LookUpBareProgram(name.c_str(), path, sizeof(path))) {
        case kBareFound:
            *found = path;
            return 0;
        case kBareNotRunnable:
            return EACCES;
        default:
            return ENOENT;
    }
}

bool IsEditorName(const std::string& name) {
    if (name.size() != sizeof(kEditorName) - 1) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kEditorName[i]) {
            return false;
        }
    }
    return true;
}

std::string Failure(int error, const std::string& name) {
    if (error == ENOENT) {
        return name.find('/') != std::string::npos
                   ? "there is no such file"
                   : "it is not on PATH (empty and relative PATH entries are not searched)";
    }
    return std::string("it cannot be run (") + std::strerror(error) + ")";
}

}  // namespace

ProgramSearch SearchProgram(const char* commandLine, const std::string& currentDirectory,
                            const char*) {
    ProgramSearch search;
    search.found = 0;
    WindowsArguments arguments;
    if (!SplitWindowsArguments(commandLine, &arguments)) {
        search.failure = "no memory to read the command line";
        return search;
    }
    search.name = arguments.count > 0 ? arguments.values[0] : "";
    ReleaseWindowsArguments(&arguments);
    if (search.name.empty()) {
        search.failure = "the command line names no program";
        return search;
    }
    int error = Find(search.name, currentDirectory, &search.program);
    if (error == ENOENT && IsEditorName(search.name)) {
        std::string standIn;
        if (Find(kEditorStandIn, currentDirectory, &standIn) == 0) {
            search.standIn = kEditorStandIn;
            search.program = standIn;
            error = 0;
        } else {
            search.failure = "neither it nor its stand-in xdg-open is on PATH";
        }
    } else if (error != 0) {
        search.failure = Failure(error, search.name);
    }
    if (error != 0) {
        search.program.clear();
    }
    search.found = error == 0;
    return search;
}

bool StartsWithArgumentVector() { return true; }
