/* spawn_floor: the least a launcher can do. Starts its arguments as a command
 * with posix_spawnp, found on PATH, and ends without waiting for it, as
 * Pondel does; the benchmark's floor. Built with -DSET_LOCALE it first takes
 * the locale's character type, as Pondel must to know the character set of
 * names: the floor of a launcher that honours the locale.
 * usage: spawn_floor PROGRAM [ARGUMENT...] */
#include <locale.h>
#include <spawn.h>
#include <stdio.h>

extern char** environ;

int main(int argc, char** argv) {
    pid_t started;
#ifdef SET_LOCALE
    setlocale(LC_CTYPE, "");
#endif
    if (argc < 2) {
        fputs("usage: spawn_floor PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    return posix_spawnp(&started, argv[1], NULL, NULL, argv + 1, environ) == 0 ? 0 : 1;
}
