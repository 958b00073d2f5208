// The launcher: a section's command for a file list, started without waiting.
#ifndef PONDEL_DISPATCH_LAUNCHER_H
#define PONDEL_DISPATCH_LAUNCHER_H

#include "platform/platform.h"

// What a launch asks of its caller.
enum LaunchResult {
    kLaunchDone = 0,          // nothing more: the command started, or the user was told why not
    kLaunchEditSettings = 1,  // a start failed and the user asked to edit the settings file
};

// Builds the command of section (the empty name: [Default]) for list and
// starts it. An empty list starts the settings editor of IniEdit, or shows the
// usage notice when there is none. programPath is the program's own path
// (argv[0]): the caption of its messages, and on Windows the first folder a
// program given by a bare name is looked up in.
LaunchResult LaunchCommand(WindowHandle owner, const char* programPath, const char* settingsPath,
                           const char* section, const char* list);

// The template of section's command for a file list: its ExecProg, or, when
// that is empty, [Default]'s (with the built-in "notepad.exe $P"). true when it
// is [Default]'s, whose ExecPath and ExecState then follow.
bool ReadFileTemplate(const char* settingsPath, const char* section, char* commandTemplate,
                      size_t size);

// true when the command of a file list starts in a folder of its own: the
// ExecPath of sectionInUse, the section whose template it has
// (ReadFileTemplate), is set.
bool CommandChangesDirectory(const char* settingsPath, const char* sectionInUse);

// LaunchCommand, then the settings editor for as long as starts fail and the
// user asks to edit the settings; window messages are handled between tries.
// true when the first command (the list's, or the editor for an empty list)
// started: its files were passed on.
bool LaunchWithRetry(WindowHandle owner, const char* programPath, const char* settingsPath,
                     const char* section, const char* list);

#endif
