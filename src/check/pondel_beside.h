// Which Pondel pondel-check stands in for, and so which settings file it
// reads when it is given none: the Pondel in the check's own folder, named as
// the check without its "-check" (pondel-check beside pondel, Pondel-check.exe
// beside Pondel.exe, tools-check beside tools). A check program whose name
// does not end in "-check" stands in for "pondel" in its folder. The settings
// file is then found as that Pondel finds it: beside it with the extension
// "ini" (on POSIX: when that file is there, else in the user's configuration
// folder).
#ifndef PONDEL_CHECK_PONDEL_BESIDE_H
#define PONDEL_CHECK_PONDEL_BESIDE_H

#include <string>

// The path of the Pondel beside the check program at checkPath.
std::string PondelBeside(const char* checkPath);

// The settings file that Pondel at pondelPath uses without a "//c" option;
// "" when the path is too long for Pondel (or the memory cannot be had).
std::string PondelSettingsPath(const std::string& pondelPath);

#endif
