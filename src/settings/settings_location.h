// Where the settings file is when no "//c" option names one.
#ifndef PONDEL_SETTINGS_SETTINGS_LOCATION_H
#define PONDEL_SETTINGS_SETTINGS_LOCATION_H

enum SettingsLocation {
    kSettingsBesideProgram = 0,        // the program's path with the extension "ini"
    kSettingsInUserConfiguration = 1,  // the user's configuration folder, perhaps not made yet
};

// programPath with its extension replaced by "ini" (ReplaceExtension), however
// long, in memory to release with free(); null when the memory cannot be had.
char* SettingsBesideProgram(const char* programPath);

// The settings file of the program at programPath, however long, in memory to
// release with free(); null when it cannot be had. *location tells which place
// it is. Beside the program when the system keeps no user configuration folder
// (Windows) or an entry of that name is there (a portable install: a link
// too, as it names where the file is to be); else pondel/pondel.ini in the
// user's configuration folder.
char* DefaultSettingsPath(const char* programPath, SettingsLocation* location);

// true when the settings at path may decide what the program starts: the
// file, when it is there, and its folder belong to the user or to root,
// judged where path leads (RealPath): the file a link names, and its real
// folder.
// Pondel reads and writes its default settings only then, so that a folder
// another user made (in a shared configuration folder, say) never chooses
// this user's commands. A "//c" file is the user's own choice.
bool SettingsBelongToTheUser(const char* path);

#endif
