/* list_floor: the least a launcher can do for many files, the floor of the
 * scaling cases. It makes the lists Pondel makes (each file an entry in double
 * quotes, entries one space apart, a list of at most 1023 bytes; or, with
 * "each", one file per list) and starts PROGRAM once per list, its files as the
 * arguments, with posix_spawnp and without waiting, collecting the programs
 * that have ended before each start, as Pondel does. With --read SETTINGS
 * first it reads that whole file into memory and finds its lines, the least
 * any reader of a settings file of that size does, before the lists.
 * usage: list_floor [--read SETTINGS] all|each PROGRAM FILE... */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static int start(char** argv) {
    pid_t started;
    while (waitpid(-1, NULL, WNOHANG) > 0) {
    }
    return posix_spawnp(&started, argv[0], NULL, NULL, argv, environ) == 0;
}

/* The number of lines of the file at path, read whole; -1 when it cannot be
 * read. */
static long read_lines(const char* path) {
    int fd = open(path, O_RDONLY);
    struct stat info;
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        close(fd);
        return -1;
    }
    char* bytes = malloc((size_t)info.st_size + 1);
    size_t got = 0;
    ssize_t n = 1;
    while (bytes != NULL && got < (size_t)info.st_size && n > 0) {
        n = read(fd, bytes + got, (size_t)info.st_size - got);
        got += n > 0 ? (size_t)n : 0;
    }
    close(fd);
    long lines = 0;
    for (const char* at = bytes; at != NULL && at < bytes + got; ++lines) {
        at = memchr(at, '\n', (size_t)(bytes + got - at));
        at = at != NULL ? at + 1 : NULL;
    }
    if (bytes == NULL) {
        return -1;
    }
    free(bytes);
    return lines;
}

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], "--read") == 0) {
        if (read_lines(argv[2]) < 0) {
            perror(argv[2]);
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 3 || (strcmp(argv[1], "all") != 0 && strcmp(argv[1], "each") != 0)) {
        fputs("usage: list_floor [--read SETTINGS] all|each PROGRAM FILE...\n", stderr);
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
