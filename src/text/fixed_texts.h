// The program's fixed texts: versions, the copyright line and every message.
// The Japanese texts are Shift_JIS bytes, or UTF-8 in the UTF-8 Windows
// program (see fixed_texts.cpp); pass them to ShowMessage as kProgramText.
#ifndef PONDEL_TEXT_FIXED_TEXTS_H
#define PONDEL_TEXT_FIXED_TEXTS_H

// The code page the texts are in: 932 (Shift_JIS) or 65001 (UTF-8).
extern const unsigned kFixedTextCodePage;

// The program's version (text/program_version.h), shown in its window and title.
extern const char kWindowVersion[];     // "0.20"
extern const char kApplicationTitle[];  // "Pondel Version 0.20"
// The version written into settings files and shown in the notices.
extern const char kSettingsVersion[];   // "0.21"
extern const char kCopyrightLine[];

// "=== Pondel Ver.0.21 <copyright> ===" followed by one line feed.
extern const char kNoticeHeading[];

// The dialogs' texts.
extern const char kTextNoMemory[];
extern const char kTextCreateQuestionBefore[];  // before the settings path
extern const char kTextCreateQuestionAfter[];   // after the settings path
extern const char kTextDefaultsWritten[];
extern const char kTextUsage[];
extern const char kTextStartFailedBefore[];     // before the command line
extern const char kTextStartFailedAfter[];      // after the command line
extern const char kTextSettingsPathTooLong[];   // followed by the path given
extern const char kTextArgumentTooLong[];       // after "[" and the argument
extern const char kTextArgumentEndsInCharacter[];  // after "[" and the argument
extern const char kTextArgumentChangedByBatchFile[];  // after "[" and the argument
extern const char kTextArgumentNotInCodePage[];       // after "[" and the argument
extern const char kTextNeedsUtf8CodePage[];
extern const char kTextSettingsOfAnotherUser[];  // after "[" and the settings path
extern const char kTextStartedByPondel[];

#endif
