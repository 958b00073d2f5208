// The symbols a name is written in. They are bytes: those of the masks
// (letters in both cases), the dot, both separators, one lead byte and one
// byte that no mask names; any other byte acts as one of these on every
// machine. Where the code page is UTF-8 a mask's '?' takes a whole character,
// so the name is written a character at a time: the masks' own multi-byte
// characters, one that no mask names and a byte that begins no character
// stand for all the others. A search node tries of these only the ones that
// its states tell apart (Named), and one of the rest: the others lead where
// that one does.
#ifndef PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_ALPHABET_H
#define PONDEL_CHECK_FINDINGS_MASK_LANGUAGE_ALPHABET_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "check/findings/mask_language/code_page.h"
#include "check/findings/mask_language/machine.h"

// c in the other letter case; c itself when it is no ASCII letter.
unsigned char OtherCase(unsigned char c);

// What masks bring to the symbols: their bytes (letters in both cases) and,
// where the code page is UTF-8, their multi-byte characters.
struct MaskSymbols {
    ByteSet bytes;
    ByteSet folded;
    std::set<std::string> characters;
};

void AddSymbols(const CodePage& codePage, const std::string& dotted, MaskSymbols* symbols);

// The symbols of one question: those of the earlier masks and of its own.
struct Alphabet {
    const CodePage* codePage;
    ByteSet bytes;    // the one-byte symbols
    ByteSet unnamed;  // of those, the ones a node may find that none of its states names
    const std::set<std::string>* earlierCharacters;
    std::set<std::string> characters;  // its own, and one that no mask names
};

Alphabet MakeAlphabet(const CodePage& codePage, const MaskSymbols& earlier,
                      const MaskSymbols& own);

bool InAlphabet(const Alphabet& alphabet, const Symbol& symbol);

// The symbols that the states of a node tell apart.
struct Named {
    ByteSet bytes;
    std::vector<Symbol> characters;
    bool anyWildcard = false;  // a state that takes every symbol alike
};

// The literal at text[at] of a mask: the symbols it matches.
void NameLiteral(const Alphabet& alphabet, const char* text, size_t at, Named* named);

// The symbols that the machine of dotted tells apart in state.
void NameMachineSymbols(const Alphabet& alphabet, const std::string& dotted, int state,
                        Named* named);

// One symbol of each kind that no state of the node tells apart: a byte, a
// lead byte, and where there is no such byte a multi-byte character.
void AddUnnamedSymbols(const Named& named, const Alphabet& alphabet,
                       std::vector<Symbol>* symbols);

#endif
