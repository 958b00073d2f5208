// The search behind every question: do earlier masks take every name that
// one of some masks matches? The masks asked about run as machines
// (machine.h), the earlier masks together as their tree (trie.h). A search
// node is the state of every machine, the set of tree states and the state of
// the name written so far (in its body, right after its final separator, or
// ended); it is visited once (node_store.h). A name that one of the masks
// matches and no earlier mask does is a witness that they are not taken.
//
// The names searched are every name a mask can meet: a last path component,
// so it holds no separator ('\' or '/', outside a double-byte character)
// except one at its very end (a folder), compared as if it ended with a dot.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_SEARCH_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_SEARCH_H

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "check/findings/mask_language/alphabet.h"
#include "check/findings/mask_language/code_page.h"
#include "check/findings/mask_language/machine.h"
#include "check/findings/mask_language/node_store.h"
#include "check/findings/mask_language/questions.h"
#include "check/findings/mask_language/trie.h"

// A search takes at most this many nodes.
const size_t kMostNodes = 200000;

// What a search works in, kept from one search to the next so that a run of
// small searches does not ask for memory each time.
struct SearchSpace {
    SearchNodes nodes;
    std::deque<long> queue;
    std::vector<int> key;
    std::vector<int> earlier;
    std::vector<int> earlierTo;
    std::vector<int> to;
    std::vector<Symbol> symbols;
    size_t steps = 0;  // machine and tree states stepped, for each symbol tried
};

// Masks with the symbols they bring.
struct MaskSet {
    MaskTrie trie;
    MaskSymbols symbols;
};

void AddToSet(const CodePage& codePage, const std::string& mask, MaskSet* set);

// Whether the masks of earlier take every name that one of masks matches,
// searched in at most mostNodes nodes (*nodesTaken tells how many it took);
// when not, *witness is a name one of masks matches and none of earlier does.
Coverage Covered(const CodePage& codePage, const MaskSet& earlier,
                 const std::vector<std::string>& masks, size_t mostNodes, SearchSpace* space,
                 std::string* witness, size_t* nodesTaken);

// A mask of ASCII bytes without a separator, the most common by far, needs
// no search: it is dead exactly when a run of stars, which stops at a dot,
// is followed by a byte other than a dot or a '?'. Otherwise a name matches
// it that takes nothing for each star, the dot the star stopped at for a '?'
// right after it, a letter for any other '?' and each other byte as it is.
// false when the mask is none of these.
bool PlainMaskCanMatch(const std::string& mask, bool* canMatch, std::string* witness);

#endif
