// Which names a mask can match, decided for every name at once. MatchMask
// reads as a machine that takes the tested name byte by byte (a star stays
// while it takes bytes and moves on at a dot, a double-byte character of the
// mask waits for its second byte), so the question "is there a name that..."
// is a search over the states of such machines, not over names.
//
// The names searched are every name a mask can meet: a last path component,
// so it holds no separator ('\' or '/', outside a double-byte character)
// except one at its very end (a folder), compared as if it ended with a dot.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_H

#include <string>
#include <vector>

// true when some name matches mask, such a name in *witness.
bool MaskCanMatch(const std::string& mask, std::string* witness);

enum Coverage {
    kCoverageUndecided = -1,  // the search grew too large to decide
    kNotCovered = 0,          // a name one of masks matches is in *witness
    kCovered = 1,
};

// Whether every name that one of masks matches is matched by one of earlier
// too; when not, *witness gets a name that one of masks matches and none of
// earlier does.
Coverage MasksCovered(const std::vector<std::string>& earlier,
                      const std::vector<std::string>& masks, std::string* witness);

// Why a mask that no name matches matches none, in words.
std::string DeadMaskReason(const std::string& mask);

#endif
