// The applications of a MIME type, in the order in which the desktop tries
// them for its default application (as GIO, which GNOME, Xfce, Cinnamon and
// most file managers use, chooses one). The rules, from the facts the
// platform gives (MimeApplicationFacts):
//   - The folders, in order: the configuration folders ($XDG_CONFIG_HOME, then
//     $XDG_CONFIG_DIRS, else /etc/xdg), then the applications folders of the
//     data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS, else /usr/local/share
//     and /usr/share). A folder given by a path that is not absolute is passed
//     over.
//   - Each folder's lists: DESKTOP-mimeapps.list for each desktop of
//     $XDG_CURRENT_DESKTOP in its order (the name in lower case), which give
//     only [Default Applications], then mimeapps.list; an applications folder
//     also has its cache, mimeinfo.cache ([MIME Cache]).
//   - The type and the types in the lists are read through the aliases of the
//     MIME database (mime/aliases of each data folder, the first folder's
//     first line for an alias counting); the keys of one list for the type
//     and its aliases count in the file's order.
//   - First the default applications of every folder, in the folders' order.
//     Then, folder by folder, its [Added Associations] and its cache (less
//     what its mimeapps.list removes, when that list adds to the type too),
//     each name not removed by an earlier folder; then its [Removed
//     Associations] hold for the folders after it. An applications folder's
//     associations leave out a name whose entry an earlier applications
//     folder has: that folder's entry stands for it.
//   - A name is looked for in each applications folder in order: NAME.desktop
//     there, or in subfolders, each '-' of the name possibly a '/'
//     ("x-y-z.desktop" as "x-y/z.desktop", "x/y/z.desktop", ...: the plain
//     name first, then the subfolders from the left). A name that does not
//     end in ".desktop", or holds a '/', names no entry: no entry is ever
//     found outside the applications folders.
//   - An entry's file that the key-file reader refuses, whose first group is
//     not [Desktop Entry], whose Type is not Application or whose TryExec
//     names no program (looked for as the desktop looks: a name holding '/'
//     as it is, else in each folder of $PATH) is passed over for the same
//     name's file in the next folder. An entry that is hidden (Hidden=true) is
//     deleted, as the desktop entry rules say: its name is passed over (the
//     desktop may still take it for its default). An entry without a command
//     (no Exec, or one that is not UTF-8) cannot start: its name is passed
//     over too.
//   - Where an entry's program is not found the desktop goes on to the same
//     name's file in the next folder: the files of one name that follow
//     come after it, so that the caller, which looks for each program, tries
//     them next.
#ifndef PONDEL_TEXT_MIME_APPLICATIONS_H
#define PONDEL_TEXT_MIME_APPLICATIONS_H

#include <cstddef>

#include "platform/platform.h"

struct MimeApplicationFacts {
    const char* configurationHome;  // the user's configuration folder; null when none
    const char* configurationDirs;  // $XDG_CONFIG_DIRS; null when not set
    const char* dataHome;           // the user's data folder; null when none
    const char* dataDirs;           // $XDG_DATA_DIRS; null when not set
    const char* desktops;           // $XDG_CURRENT_DESKTOP; null when not set
    const char* languages;          // the user's languages for translated names (desktop_entry.h)
    const char* searchPath;         // $PATH, for TryExec; null when not set
    // The whole regular file at path in memory to release with free(), its
    // length in *size; null when there is none or it cannot be read.
    char* (*readFile)(const char* path, size_t* size);
    PathKind (*pathKind)(const char* path);
    ProgramFileKind (*programKind)(const char* path);
};

// The applications of type by those rules, in memory to release with free()
// (the list and every text it points to, one block); their number in *count.
// null when there are none or memory cannot be had.
DesktopApplication* MimeApplications(const char* type, const MimeApplicationFacts& facts,
                                     int* count);

// The count applications as one block to release with free(), their texts
// inside it; null when count is 0 or memory cannot be had.
DesktopApplication* PackedApplications(const DesktopApplication* applications, int count);

#endif
