// The user's folders by the desktops' base-directory rules, for the settings
// and for the desktop's applications alike.
#ifndef PONDEL_PLATFORM_POSIX_READS_USER_FOLDERS_H
#define PONDEL_PLATFORM_POSIX_READS_USER_FOLDERS_H

// The folder that the environment variable names ($XDG_CONFIG_HOME,
// $XDG_DATA_HOME), a value that is not an absolute path being ignored as those
// rules ask, else inHome ("/.config", "/.local/share") in the home folder
// ($HOME when it is an absolute path, else the user's entry in the password
// database; without its trailing slashes). In memory to release with free();
// null when no home folder is known.
char* UserFolder(const char* variable, const char* inHome);

#endif
