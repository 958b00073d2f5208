// Starting a program with CreateProcessA. The launcher has chosen the
// program and looked it up (dispatch/program_choice.h): it is started by its
// full path as the application name (cmd.exe for a batch file), so the
// system searches nothing, with the command line as the launcher gives it
// and this program's environment. The new process gets a process
// group of its own, inherits no handle, and shows its first window as the
// caller asks or, with show state -1, the way this program itself was
// started.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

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

}  // namespace

bool StartProcess(const ProgramStart& start, int32_t showState) {
    STARTUPINFOA startup = StartupInformation(showState);
    // CreateProcessA may write into the command line, so it gets a copy, as
    // long as the command line is: the system's own limit (32767 characters)
    // is the only one.
    size_t size = std::strlen(start.commandLine) + 1;
    char* writable = static_cast<char*>(std::malloc(size));
    if (writable == nullptr) {
        return false;
    }
    std::memcpy(writable, start.commandLine, size);
    PROCESS_INFORMATION process;
    BOOL started = CreateProcessA(start.program, writable, nullptr, nullptr, FALSE,
                                  CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
    std::free(writable);
    if (!started) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
