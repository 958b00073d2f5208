// The settings file beside a program: the place Pondel's own rule gives it.
#ifndef PONDEL_SETTINGS_SETTINGS_BESIDE_PROGRAM_H
#define PONDEL_SETTINGS_SETTINGS_BESIDE_PROGRAM_H

// programPath with its extension replaced by "ini" (ReplaceExtension), however
// long, in memory to release with free(); null when the memory cannot be had.
char* SettingsBesideProgram(const char* programPath);

#endif
