// The answers of the kept settings file, by the exact texts that a read asked
// with: while the kept file is unchanged, a read of the same section and key
// gives the same answer, and a run asks the same few questions for every file
// a pattern takes. Forgotten whenever the kept file is.
#ifndef PONDEL_PLATFORM_POSIX_READS_PROFILE_ANSWER_CACHE_H
#define PONDEL_PLATFORM_POSIX_READS_PROFILE_ANSWER_CACHE_H

#include "profile/ini_file.h"

struct ProfileAnswer {
    bool hasValue;  // false: the read gives its default
    IniSpan value;  // in the kept file's bytes
};

// A question as the table sees it: its names and the slot it goes in.
struct ProfileQuestion {
    const char* section;
    const char* key;
    size_t sectionLength;
    size_t keyLength;
    size_t slot;
    bool remembered;  // false: a name is too long to remember
};

// true when the answer to section and key is remembered, into *answer;
// *question tells where it goes for RememberProfileAnswer.
bool RecallProfileAnswer(const char* section, const char* key, ProfileQuestion* question,
                         ProfileAnswer* answer);

// Remembers the answer to the question RecallProfileAnswer did not know.
void RememberProfileAnswer(const ProfileQuestion& question, const ProfileAnswer& answer);

void ForgetProfileAnswers();

#endif
