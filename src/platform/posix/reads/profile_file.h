// Reading a settings file whole, for the reads.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_FILE_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_FILE_H

#include <sys/stat.h>

#include <cstddef>

#include "platform/posix/reads/file_watch.h"

enum LoadResult {
    kLoadMissing = -1,  // no such file
    kLoadFailed = 0,    // there, but not a regular file, unreadable or too large
    kLoaded = 1,
};

struct FileBytes {
    char* bytes;
    size_t size;
};

// Reads the whole file, holding its shared lock (profile_lock.h) while it
// reads. On kLoaded file->bytes is a malloc'd buffer (the file may be empty)
// and info tells the file's mode and owner. watch, when not null, is told
// which file was opened.
LoadResult LoadFile(const char* path, FileBytes* file, struct stat* info, FileWatch* watch);

#endif
