// The program's fixed texts: versions, names and the copyright line, the
// same in every language (its messages are in texts.h). Its Japanese texts
// are Shift_JIS bytes, or UTF-8 in the UTF-8 Windows program (the code page
// below); pass them to ShowMessage as kProgramText.
#ifndef PONDEL_TEXT_FIXED_TEXTS_H
#define PONDEL_TEXT_FIXED_TEXTS_H

// The code pages the texts may be in.
constexpr unsigned kShiftJisCodePage = 932;
constexpr unsigned kUtf8CodePage = 65001;

// The code page the texts are in: kShiftJisCodePage or kUtf8CodePage.
extern const unsigned kFixedTextCodePage;

// The program's version (text/program_version.h), shown in its window and title.
extern const char kWindowVersion[];     // "0.20"
extern const char kApplicationTitle[];  // "Pondel Version 0.20"
// The version written into settings files and shown in the notices.
extern const char kSettingsVersion[];   // "0.21"
extern const char kCopyrightLine[];

// "=== Pondel Ver.0.21 <copyright> ===" followed by one line feed.
extern const char kNoticeHeading[];

#endif
