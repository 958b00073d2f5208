// Which Pondel pondel-check stands in for, and so which settings file it
// reads when it is given none: the Pondel in the check's own folder, named as
// the check without its "-check". The build makes two pairs, pondel-check
// beside pondel and pondel-check-utf8 beside pondel-utf8, and a renamed pair
// keeps the rule (Tools-check.exe beside Tools.exe, tools-check-utf8.exe
// beside tools-utf8.exe). A check whose name is none of these
// (pondel-check-old.exe, checker) stands in for the Pondel of its own build in
// its folder: "pondel", or "pondel-utf8" for the UTF-8 check, whose code page
// is that Pondel's. The settings file is then found as that Pondel finds it:
// beside it with the extension "ini" (on POSIX: when that file is there, else
// in the user's configuration folder).
#ifndef PONDEL_CHECK_PONDEL_BESIDE_H
#define PONDEL_CHECK_PONDEL_BESIDE_H

#include <string>

// The path of the Pondel beside the check program at checkPath; utf8Check:
// the check is the build for the UTF-8 code page.
std::string PondelBeside(const char* checkPath, bool utf8Check);

// The settings file that Pondel at pondelPath uses without a "//c" option;
// "" when the path is too long for Pondel (or the memory cannot be had).
std::string PondelSettingsPath(const std::string& pondelPath);

#endif
