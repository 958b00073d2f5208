// The program a start would find on POSIX, searched as the POSIX layer's start
// searches it: the command line read by the Windows convention, its first
// argument a path when it holds a '/' (from the current directory), else
// looked up on PATH as posix_spawnp does; a file there that may not be run
// ends the search as a failure only when nothing runnable comes later. Where
// notepad.exe is not found, xdg-open stands in, as in the start itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "check/check_system.h"
#include "text/windows_arguments.h"

namespace {

const char kEditorName[] = "notepad.exe";
const char kEditorStandIn[] = "xdg-open";
// posix_spawnp's search path when PATH is not set.
const char kDefaultSearchPath[] = "/bin:/usr/bin";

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

// The file the name starts, or the error: 0 found.
int Find(const std::string& name, const std::string& current, std::string* found) {
    if (name.find('/') != std::string::npos) {
        *found = name[0] == '/' ? name : Joined(current, name);
        return Runnable(*found);
    }
    const char* path = std::getenv("PATH");
    std::string search = path != nullptr ? path : kDefaultSearchPath;
    int error = ENOENT;
    size_t start = 0;
    for (;;) {
        size_t end = search.find(':', start);
        std::string directory = search.substr(start, end == std::string::npos ? end : end - start);
        // An empty entry is the current directory; a relative one starts there.
        if (directory.empty() || directory[0] != '/') {
            directory = directory.empty() ? current : Joined(current, directory);
        }
        std::string candidate = Joined(directory, name);
        int result = Runnable(candidate);
        if (result == 0) {
            *found = candidate;
            return 0;
        }
        if (result == EACCES) {
            error = EACCES;
        }
        if (end == std::string::npos) {
            return error;
        }
        start = end + 1;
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
        return name.find('/') != std::string::npos ? "there is no such file" : "it is not on PATH";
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
