// The program's own full path, as the system reports its module file name.
#ifndef PONDEL_APP_WIN32_OWN_PATH_H
#define PONDEL_APP_WIN32_OWN_PATH_H

// The whole path, however long, in memory to release with free(); null when
// the memory cannot be had.
char* OwnModulePath();

#endif
