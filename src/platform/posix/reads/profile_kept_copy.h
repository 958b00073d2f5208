// The POSIX profile service keeps the last file it read while the file stays
// unchanged (profile.cpp). What its watch cannot see is told here.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_KEPT_COPY_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_KEPT_COPY_H

// Reads of one file, each comparing its status, after which it is watched
// with the kernel's notifications instead: to set those up and end them costs
// about what this many comparisons cost.
constexpr unsigned long kReadsBeforeNotifications = 32;

// The process changed its current directory: a relative path may now name
// another file, so a file kept under a relative path is read anew.
void NoteCurrentDirectoryChanged();

// Drops the kept file: the next read reads the file anew.
void ForgetKeptCopy();

#endif
