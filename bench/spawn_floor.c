/* spawn_floor: the least a launcher can do. Starts its arguments as a command
 * with posix_spawnp, found on PATH, and ends without waiting for it, as
 * Pondel does; the benchmark's floor.
 * usage: spawn_floor PROGRAM [ARGUMENT...] */
#include <spawn.h>
#include <stdio.h>

extern char** environ;

int main(int argc, char** argv) {
    pid_t started;
    if (argc < 2) {
        fputs("usage: spawn_floor PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    return posix_spawnp(&started, argv[1], NULL, NULL, argv + 1, environ) == 0 ? 0 : 1;
}
