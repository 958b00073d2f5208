// A path taken from a current directory, as Windows takes it: absolute paths
// as they are, a path that begins with a separator on the current drive, any
// other one inside the current directory.
#ifndef PONDEL_CHECK_WIN32_JOINED_PATH_H
#define PONDEL_CHECK_WIN32_JOINED_PATH_H

#include <string>

// path from current, made full (normalised by GetFullPathNameA); "" when it
// cannot be made.
std::string JoinedFullPath(const std::string& current, const char* path);

#endif
