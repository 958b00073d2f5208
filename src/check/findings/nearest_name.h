// The known name nearest to a misspelt one, for "did you mean" reasons.
#ifndef PONDEL_CHECK_FINDINGS_NEAREST_NAME_H
#define PONDEL_CHECK_FINDINGS_NEAREST_NAME_H

#include <string>
#include <vector>

// The candidate with the fewest edits (insertions, deletions, replacements
// and swaps of neighbours, letters compared without regard to case) from
// name; the first of equals. "" when there is no candidate.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

// The number of such edits between a and b.
size_t EditDistance(const std::string& a, const std::string& b);

#endif
