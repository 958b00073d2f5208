/* list_floor: the least a launcher can do for many files, the floor of the
 * scaling cases. It makes the lists Pondel makes (each file an entry in double
 * quotes, entries one space apart, a list of at most 1023 bytes; or, with
 * "each", one file per list) and starts PROGRAM once per list, its files as the
 * arguments, with posix_spawnp and without waiting, collecting the programs
 * that have ended before each start, as Pondel does.
 * usage: list_floor all|each PROGRAM FILE... */
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>

extern char** environ;

static int start(char** argv) {
    pid_t started;
    while (waitpid(-1, NULL, WNOHANG) > 0) {
    }
    return posix_spawnp(&started, argv[0], NULL, NULL, argv, environ) == 0;
}

int main(int argc, char** argv) {
    if (argc < 3 || (strcmp(argv[1], "all") != 0 && strcmp(argv[1], "each") != 0)) {
        fputs("usage: list_floor all|each PROGRAM FILE...\n", stderr);
        return 2;
    }
    const int each = strcmp(argv[1], "each") == 0;
    char list[1024];
    size_t used = 0;
    /* The command: the program, then the files of the list (at most 1023
     * bytes hold at most 341 entries of three bytes). */
    char* command[400];
    int files = 0;
    command[0] = argv[2];
    for (int i = 3; i <= argc; ++i) {
        size_t entry = i < argc ? strlen(argv[i]) + 2 : 0;
        int full = i == argc || (files > 0 && (each || used + 1 + entry > 1023));
        if (full && files > 0) {
            command[files + 1] = NULL;
            if (!start(command)) {
                return 1;
            }
            used = 0;
            files = 0;
        }
        if (i == argc || entry > 1023) {
            continue;
        }
        if (used > 0) {
            list[used++] = ' ';
        }
        list[used++] = '"';
        memcpy(list + used, argv[i], entry - 2);
        used += entry - 2;
        list[used++] = '"';
        list[used] = '\0';
        command[++files] = argv[i];
    }
    return 0;
}
