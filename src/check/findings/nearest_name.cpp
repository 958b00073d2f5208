// Edit distance with swaps of neighbours (the optimal string alignment
// distance): "ExecPorg" is one edit from "ExecProg".
#include "check/findings/nearest_name.h"

#include <algorithm>

#include "text/ascii.h"

// Fills a table in which d[i][j] is the cost of turning the first i bytes of a into the first j of
// b, so each cell needs only cells already filled. NearestName runs it once per candidate.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For "ExecPorg" and "ExecProg" at i = j = 7, "or" meets "ro": d[5][5] + 1 gives 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) &&
                AsciiLower(a[i - 2]) == AsciiLower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::string NearestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string nearest;
    size_t best = 0;
    for (const std::string& candidate : candidates) {
        size_t distance = EditDistance(name, candidate);
        // An empty nearest means that best holds no distance yet, so its starting 0 is not
        // compared.
        if (nearest.empty() || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}
