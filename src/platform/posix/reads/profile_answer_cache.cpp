// The answers remembered: a table of a fixed size, each question in the slot
// its hash names (a newer question takes the slot of an older one), with the
// texts of the question compared byte for byte, so that an answer is given
// again only to the very question it answered.
#include "platform/posix/reads/profile_answer_cache.h"

#include <cstdint>
#include <cstring>

namespace {

// The questions asked again and again are few: those of the section in use
// (for every file it takes, and for each of its starts), as the pattern stage
// reads a pattern's masks once while the file is unchanged. A small table
// keeps them; a large one would cost a run two page faults for every slot it
// touches once.
const size_t kSlots = 256;
// Longer names are asked by nobody often enough to be worth remembering.
const size_t kNameRoom = 32;

struct Remembered {
    uint32_t generation;  // the kept file's it answers for; 0: none
    unsigned char sectionLength;
    unsigned char keyLength;
    char section[kNameRoom];
    char key[kNameRoom];
    ProfileAnswer answer;
};

Remembered answers[kSlots];
// Forgetting is a new generation, so that a run that asks little touches
// little of the table.
uint32_t generation = 1;

// Mixes length bytes of text into hash eight at a time: a run over many
// files asks the same questions again for each, and the hash is most of
// their cost.
uint64_t Mix(uint64_t hash, const char* text, size_t length) {
    const uint64_t kMultiplier = 0x100000001B3ull;
    for (; length >= 8; text += 8, length -= 8) {
        uint64_t word;
        std::memcpy(&word, text, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    uint64_t rest = 0;
    std::memcpy(&rest, text, length);
    // With the length in the top byte, "ab" + "c" and "a" + "bc" differ.
    hash = (hash ^ rest ^ (static_cast<uint64_t>(length) << 56)) * kMultiplier;
    return hash ^ (hash >> 29);
}

}  // namespace

bool RecallProfileAnswer(const char* section, const char* key, ProfileQuestion* question,
                         ProfileAnswer* answer) {
    *question = ProfileQuestion{section, key, std::strlen(section), std::strlen(key), 0, false};
    if (question->sectionLength >= kNameRoom || question->keyLength >= kNameRoom) return false;
    const uint64_t hash = Mix(Mix(0xCBF29CE484222325ull, section, question->sectionLength), key,
                              question->keyLength);
    question->slot = static_cast<size_t>(hash % kSlots);
    question->remembered = true;
    const Remembered& entry = answers[question->slot];
    if (entry.generation != generation || entry.sectionLength != question->sectionLength ||
        entry.keyLength != question->keyLength ||
        std::memcmp(entry.section, section, question->sectionLength) != 0 ||
        std::memcmp(entry.key, key, question->keyLength) != 0) {
        return false;
    }
    *answer = entry.answer;
    return true;
}

void RememberProfileAnswer(const ProfileQuestion& question, const ProfileAnswer& answer) {
    if (!question.remembered) return;
    Remembered& entry = answers[question.slot];
    entry.generation = generation;
    entry.sectionLength = static_cast<unsigned char>(question.sectionLength);
    entry.keyLength = static_cast<unsigned char>(question.keyLength);
    std::memcpy(entry.section, question.section, question.sectionLength);
    std::memcpy(entry.key, question.key, question.keyLength);
    entry.answer = answer;
}

void ForgetProfileAnswers() {
    if (++generation != 0) return;
    // After 2^32 generations the old numbers come back.
    for (Remembered& entry : answers) entry.generation = 0;
    generation = 1;
}
