// The wildcard masks of the pattern sections.
#ifndef PONDEL_DISPATCH_MATCH_MASK_H
#define PONDEL_DISPATCH_MATCH_MASK_H

// 0 when name (a last path component) matches mask, 1 when it does not.
int MatchMask(const char* name, const char* mask);

#endif
