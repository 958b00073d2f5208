// Creating a settings file that is not there yet, all or nothing: its bytes
// go to a private temporary file in the same folder, which then gets the
// file's name by a link that never replaces a file, and loses its own.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_CREATE_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_PROFILE_CREATE_H

#include <cstddef>

enum CreateResult {
    kCreated = 0,
    kCreateFailed = 1,  // nothing was created
    kCreateRaced = 2,   // a file of that name appeared meanwhile: it was left alone
};

// Creates name in the open folder with the mode a new file gets (0666 less
// the umask) and the bytes given. Signals are held while the temporary file
// exists, so that none is ever left behind.
CreateResult CreateProfileFile(int folder, const char* name, const char* bytes, size_t size);

#endif
