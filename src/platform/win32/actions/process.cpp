// Starting a command with CreateProcessA: the new process gets a process group
// of its own, inherits no handle, and shows its first window as the caller
// asks or, with show state -1, the way this program itself was started.
//
// The program is the command line's first token. Given with a path, it is left
// to the system, as always. Given by a bare name, it is looked up here
// (program_lookup.h), never in the current directory, and started by its full
// path with the command line unchanged: CreateProcess would look in the
// current directory first, where a program planted beside the files would run
// in place of the one the settings name. A batch file found so is started
// through cmd.exe from the system folder with its full path: given a batch
// file, CreateProcess runs the command interpreter on the command line as it
// is, and the interpreter looks for the bare name in the current directory
// first.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/program_lookup.h"
#include "text/bounded_text.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

// This program's own start-up information, with the show state the caller
// asks for. The fields the system reserves (one of them carries the C
// run-time's table of inherited files) and the standard handles name things
// of this process that the new one does not inherit, so they are not passed.
STARTUPINFOA StartupInformation(int32_t showState) {
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    startup.cb = sizeof(startup);
    startup.lpReserved = nullptr;
    startup.cbReserved2 = 0;
    startup.lpReserved2 = nullptr;
    if ((startup.dwFlags & STARTF_USESTDHANDLES) != 0) {
        startup.dwFlags &= ~static_cast<DWORD>(STARTF_USESTDHANDLES);
        startup.hStdInput = nullptr;
        startup.hStdOutput = nullptr;
        startup.hStdError = nullptr;
    }
    if (showState != -1) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showState & 0xFFFF);
    }
    return startup;
}

enum ProgramChoice {
    kSystemFindsIt,  // a path: the system takes the program from the command line
    kChosen,         // application holds the program to start
    kNowhere,        // a bare name found nowhere: the start fails
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A piece of the command line given with a path: the file it names from the
// current directory, with ".exe" added as CreateProcess adds it: to a file
// name without an extension (a dot in a folder's name does not count).
bool PathPieceNamesFile(const char* piece, char* application, size_t size) {
    if (!CopyText(application, size, piece)) {
        return false;
    }
    const bool hasExtension = std::strchr(piece + FileNameStart(piece), '.') != nullptr;
    if (GetPathKind(application) == kPathFile ||
        (!hasExtension && AppendText(application, size, ".exe") &&
         GetPathKind(application) == kPathFile)) {
        return true;
    }
    application[0] = '\0';
    return false;
}

// Which program to start for commandLine; *rest gets where the command line
// goes on after the program's name. A quoted first token is one name.
// An unquoted one is tried as CreateProcess tries it: up to each space or tab
// in turn, the shortest first, so that an unquoted path with spaces still
// starts; a piece given by a bare name is looked up, never taken from the
// current directory.
ProgramChoice ChooseProgram(const char* commandLine, char* application, size_t size,
                            const char** rest) {
    application[0] = '\0';
    while (IsBlank(*commandLine)) {
        ++commandLine;
    }
    char piece[MAX_PATH * 4] = "";
    if (commandLine[0] == '"') {
        size_t end = 1;
        while (commandLine[end] != '\0' && commandLine[end] != '"') {
            end += CharacterLength(commandLine, end);
        }
        if (!AppendBytes(piece, sizeof(piece), commandLine + 1, end - 1)) {
            return kNowhere;
        }
        if (!IsBareProgramName(piece)) {
            return kSystemFindsIt;
        }
        *rest = commandLine + end + (commandLine[end] == '"' ? 1 : 0);
        return LookUpBareProgram(piece, application, size) == kBareFound ? kChosen : kNowhere;
    }
    bool firstPiece = true;
    for (size_t i = 0;; i += CharacterLength(commandLine, i)) {
        if (commandLine[i] != '\0' && (i == 0 || !IsBlank(commandLine[i]))) {
            continue;
        }
        piece[0] = '\0';
        if (!AppendBytes(piece, sizeof(piece), commandLine, i)) {
            return kNowhere;
        }
        *rest = commandLine + i;
        if (IsBareProgramName(piece)) {
            if (LookUpBareProgram(piece, application, size) == kBareFound) {
                return kChosen;
            }
        } else if (firstPiece) {
            // A path from the first piece on: the system's own meaning holds.
            return kSystemFindsIt;
        } else if (PathPieceNamesFile(piece, application, size)) {
            return kChosen;
        }
        if (commandLine[i] == '\0') {
            return kNowhere;
        }
        firstPiece = false;
    }
}

bool IsBatchFile(const char* path) {
    size_t length = std::strlen(path);
    return length >= 4 && (lstrcmpiA(path + length - 4, ".bat") == 0 ||
                           lstrcmpiA(path + length - 4, ".cmd") == 0);
}

// The command line that has cmd.exe run the batch file at batchPath with the
// arguments rest: the interpreter's AutoRun commands off (/d), command
// extensions on and delayed expansion off (so '!' stays as it is), and /s /c
// with the whole in quotes, which the interpreter takes off again. interpreter
// gets cmd.exe's full path. false when it does not fit or the memory cannot
// be had.
bool InterpreterCommandLine(const char* batchPath, const char* rest, char* interpreter,
                            size_t interpreterSize, char** commandLine) {
    UINT length = GetSystemDirectoryA(interpreter, static_cast<UINT>(interpreterSize));
    if (length == 0 || length >= interpreterSize ||
        !AppendText(interpreter, interpreterSize, "\\cmd.exe")) {
        return false;
    }
    const char head[] = "cmd.exe /e:ON /v:OFF /d /s /c \"\"";
    size_t size = sizeof(head) + std::strlen(batchPath) + 1 + std::strlen(rest) + 2;
    *commandLine = static_cast<char*>(std::malloc(size));
    if (*commandLine == nullptr) {
        return false;
    }
    (*commandLine)[0] = '\0';
    AppendText(*commandLine, size, head);
    AppendText(*commandLine, size, batchPath);
    AppendText(*commandLine, size, "\"");
    AppendText(*commandLine, size, rest);
    AppendText(*commandLine, size, "\"");
    return true;
}

}  // namespace

bool StartProcess(const char* commandLine, int32_t showState) {
    char application[MAX_PATH * 4];
    const char* rest = "";
    ProgramChoice choice = ChooseProgram(commandLine, application, sizeof(application), &rest);
    if (choice == kNowhere) {
        return false;
    }
    STARTUPINFOA startup = StartupInformation(showState);
    // CreateProcessA may write into the command line, so it gets a copy, as
    // long as the command line is: the system's own limit (32767 characters)
    // is the only one.
    char* writable = nullptr;
    if (choice == kChosen && IsBatchFile(application)) {
        char batchPath[sizeof(application)];
        std::memcpy(batchPath, application, sizeof(application));
        if (!InterpreterCommandLine(batchPath, rest, application, sizeof(application),
                                    &writable)) {
            std::free(writable);
            return false;
        }
    } else {
        size_t size = std::strlen(commandLine) + 1;
        writable = static_cast<char*>(std::malloc(size));
        if (writable == nullptr) {
            return false;
        }
        std::memcpy(writable, commandLine, size);
    }
    PROCESS_INFORMATION process;
    BOOL started = CreateProcessA(choice == kChosen ? application : nullptr, writable, nullptr,
                                  nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                                  &startup, &process);
    std::free(writable);
    if (!started) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
