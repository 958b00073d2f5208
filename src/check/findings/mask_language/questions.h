// Which names a mask can match, decided for every name at once. MatchMask
// reads as a machine that takes the tested name byte by byte (machine.h), so
// the question "is there a name that..." is a search over the states of such
// machines (search.h), not over names.
//
// The names searched are every name a mask can meet: a last path component,
// so it holds no separator ('\' or '/', outside a double-byte character)
// except one at its very end (a folder), compared as if it ended with a dot.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_QUESTIONS_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_QUESTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include "check/texts/wording.h"

enum Coverage {
    kCoverageUndecided = -1,  // the search grew too large to decide
    kNotCovered = 0,          // a name one of masks matches is in *witness
    kCovered = 1,
};

// The questions the check asks about the masks of a settings file's
// patterns, pattern after pattern: which masks some name can match, and
// whether the patterns before one take every name its masks match. The code
// page is asked once for them all. The earlier masks are held as one tree of
// their texts (masks that begin alike share its first steps), so a question
// walks the few branches a name can take, however many masks there are. The
// searches of all questions together take at most a number of steps that
// grows with the masks added, so the check stays within a bound that grows
// with the file; a question that would pass it is left undecided.
struct MaskQuestions;

// The masks of pattern (numbered from 0), as AddEarlierPattern was given
// them; masks that no name matches may be among them. The questions keep the
// texts of no more than the patterns that came into question lately: they
// ask for them when a pattern comes into question.
typedef std::vector<std::string> (*MasksOfPattern)(void* context, long pattern);

MaskQuestions* NewMaskQuestions(MasksOfPattern masksOf, void* context);
void ReleaseMaskQuestions(MaskQuestions* questions);

// true when some name matches mask, such a name in *witness.
bool MaskMatchesSomeName(MaskQuestions* questions, const std::string& mask,
                         std::string* witness);

// Adds the masks of the next pattern (each one that some name can match); the
// patterns are numbered from 0 in the order added.
void AddEarlierPattern(MaskQuestions* questions, const std::vector<std::string>& masks);

enum { kNoPatternTakes = -1, kTakerNotSearched = -2 };

// Whether the masks of the patterns added take every name that mask matches;
// when not, *witness gets a name that mask matches and none of them does;
// when they do, *taker the first pattern whose masks alone take them, as
// FirstPatternTaking tells. name is a name that mask matches: when no earlier
// mask matches it, the answer needs no search.
Coverage EarlierPatternsTake(MaskQuestions* questions, const std::string& mask,
                             const std::string& name, std::string* witness, long* taker);

// The first pattern added whose masks alone take every name that one of
// masks matches; names[i] is a name that masks[i] matches. kNoPatternTakes
// when none does; kTakerNotSearched when too many patterns come into question
// to compare each.
long FirstPatternTaking(MaskQuestions* questions, const std::vector<std::string>& masks,
                        const std::vector<std::string>& names);

// The steps the questions took so far: for each symbol a search or a walk
// tried, each state of a mask or of the tree that took it. It tells how the
// work grows with the file.
size_t MaskQuestionSteps(const MaskQuestions* questions);

// Why a mask that no name matches matches none, in words.
Wording DeadMaskReason(const std::string& mask);

// One question alone, asked of questions of its own.

// MaskMatchesSomeName.
bool MaskCanMatch(const std::string& mask, std::string* witness);

// Whether every name that one of masks matches is matched by one of earlier
// too; when not, *witness gets a name that one of masks matches and none of
// earlier does.
Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness);

#endif
