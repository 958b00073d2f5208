/* stamp: the command that the Win32 benchmark starts. Writes the moment it
 * runs (UTC, in 100-nanosecond units since 1601, as a decimal number) into
 * the file named by its argument, so the benchmark can tell how long the
 * program that a user asked for took to appear.
 * usage: stamp.exe FILE */
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv) {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    if (argc != 2) return 2;
    FILE* out = fopen(argv[1], "w");
    if (out == NULL) return 1;
    fprintf(out, "%llu\n",
            ((unsigned long long)now.dwHighDateTime << 32) | now.dwLowDateTime);
    return fclose(out) == 0 ? 0 : 1;
}
