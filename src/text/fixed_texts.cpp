// The program's fixed texts: its versions, names and copyright, the same in
// every language (its messages are texts.def's, in the user's language). Like
// the translations' tables, this file is compiled in the character set of
// the texts of the program it goes into: -fexec-charset=CP932, and, for the
// UTF-8 Windows program, once more with -fexec-charset=UTF-8 and
// PONDEL_FIXED_TEXT_CODE_PAGE 65001.
#include "text/fixed_texts.h"

#include "text/program_version.h"

// The settings format's version, which differs from the program's by design.
#define PONDEL_SETTINGS_VERSION "0.21"
#define PONDEL_COPYRIGHT "(C) 2026 Pondel developers"

#ifndef PONDEL_FIXED_TEXT_CODE_PAGE
#define PONDEL_FIXED_TEXT_CODE_PAGE 932
#endif

const unsigned kFixedTextCodePage = PONDEL_FIXED_TEXT_CODE_PAGE;

const char kWindowVersion[] = PONDEL_VERSION_TEXT;
const char kApplicationTitle[] = "Pondel Version " PONDEL_VERSION_TEXT;
const char kSettingsVersion[] = PONDEL_SETTINGS_VERSION;
const char kCopyrightLine[] = PONDEL_COPYRIGHT;

const char kNoticeHeading[] =
    "=== Pondel Ver." PONDEL_SETTINGS_VERSION " " PONDEL_COPYRIGHT " ===\n";
