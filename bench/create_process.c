/* create_process: the least a Win32 launcher can do. Starts the rest of its
 * own command line with CreateProcessA, closes the handles and ends without
 * waiting for the program, as pondel.exe does; the benchmark's floor under
 * Wine. Built with -DSTAY_MS=N it stays N milliseconds after the start before
 * it ends, as pondel.exe stays until the first tick of its timer: the floor
 * of a launcher that cannot end at once.
 * usage: create_process.exe COMMAND LINE... */
#include <windows.h>

int main(void) {
    char* line = GetCommandLineA();
    /* Its own name: quoted or up to the first space. */
    if (*line == '"') {
        for (++line; *line != '\0' && *line != '"'; ++line) {
        }
        if (*line == '"') ++line;
    } else {
        while (*line != '\0' && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
#ifdef STAY_MS
    Sleep(STAY_MS);
#endif
    return 0;
}
