// The answers of the kept settings file, by the exact texts that a read asked
// with: while the kept file is unchanged, a read of the same section and key
// gives the same answer, and the pattern stage asks the same few questions
// for every file. Forgotten whenever the kept file is.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_MEMO_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_MEMO_H

#include "profile/ini_file.h"

struct ProfileAnswer {
    bool hasValue;  // false: the read gives its default
    IniSpan value;  // in the kept file's bytes
};

// true when the answer to section and key is remembered, into *answer.
bool RecallProfileAnswer(const char* section, const char* key, ProfileAnswer* answer);

// Remembers the answer (names too long to remember are passed over).
void RememberProfileAnswer(const char* section, const char* key, const ProfileAnswer& answer);

void ForgetProfileAnswers();

#endif
