// The running program's own full path on POSIX.
#ifndef PONDEL_PLATFORM_POSIX_OWN_PATH_H
#define PONDEL_PLATFORM_POSIX_OWN_PATH_H

// The whole path of the running executable (/proc/self/exe), however long,
// in memory to release with free(); null when it cannot be had.
char* OwnExecutablePath();

#endif
