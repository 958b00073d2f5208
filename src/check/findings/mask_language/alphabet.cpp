// The alphabet of a question and the symbols a node tells apart.
#include "check/findings/mask_language/alphabet.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/utf8_character.h"

namespace {

// Builds the symbols of a question and narrows them for each search node. AddSymbols gathers what
// dotted masks contain, and MakeAlphabet joins two such collections and adds symbols that no mask
// names. For a node, NameMachineSymbols and NameLiteral collect into a Named what its states tell
// apart, then AddUnnamedSymbols picks representatives of the rest. An Alphabet points to its code
// page and to the earlier masks' characters, so both must outlive it.
const unsigned char kOtherBytes[] = {'#', '%', '&', '+', '-', '_', '~', '0', '1', '2', '3', '4'};
const char* const kOtherCharacters[] = {"\xC3\xA9", "\xC3\x9F", "\xE4\xB8\xAD"};

}  // namespace

unsigned char OtherCase(unsigned char c) {
    // Only lower-case letters are raised here; the rest goes through AsciiLower, so 'a' gives 'A',
    // 'A' gives 'a' and '7' stays '7'.
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : AsciiLower(c);
}

void AddSymbols(const CodePage& codePage, const std::string& dotted, MaskSymbols* symbols) {
    for (unsigned char c : dotted) {
        symbols->bytes.Set(c);
        symbols->folded.Set(AsciiLower(c));
        symbols->bytes.Set(OtherCase(c));
    }
    if (!codePage.utf8) {
        return;
    }
    // Walks whole characters, so the length must never be 0 or the loop would not end. Single
    // bytes are already in from the loop above.
    for (size_t i = 0; i < dotted.size();) {
        size_t length = Utf8CharacterLength(dotted.c_str(), i);
        if (length > 1) {
            symbols->characters.insert(dotted.substr(i, length));
        }
        i += length;
    }
}

Alphabet MakeAlphabet(const CodePage& codePage, const MaskSymbols& earlier,
                      const MaskSymbols& own) {
    Alphabet alphabet;
    alphabet.codePage = &codePage;
    alphabet.bytes = Union(earlier.bytes, own.bytes);
    alphabet.bytes.Set('.');
    alphabet.bytes.Set('\\');
    alphabet.bytes.Set('/');
    const ByteSet folded = Union(earlier.folded, own.folded);
    for (unsigned char c : kOtherBytes) {
        if (!folded.Has(c)) {
            alphabet.bytes.Set(c);
            break;
        }
    }
    // The visitor stops at once, so just the lowest lead byte goes in, and none where the code
    // page has no lead bytes.
    EachByteNotIn(codePage.leads, ByteSet(), [&alphabet](unsigned char lead) {
        alphabet.bytes.Set(lead);
        return false;
    });
    alphabet.earlierCharacters = &earlier.characters;
    if (codePage.utf8) {
        // Words 2 and 3 hold 0x80 to 0xFF. On a UTF-8 page those bytes enter names as whole
        // characters, so they are dropped here, after every step that may have set them, and 0xFF
        // alone is put back.
        alphabet.bytes.words[2] = 0;
        alphabet.bytes.words[3] = 0;
        alphabet.bytes.Set(0xFF);
        alphabet.characters = own.characters;
        for (const char* other : kOtherCharacters) {
            if (earlier.characters.count(other) == 0 && own.characters.count(other) == 0) {
                alphabet.characters.insert(other);
                break;
            }
        }
    }
    // The dot and the separators stay in bytes but can't represent other bytes: a dot moves a star
    // on, and a separator may stand only at the end of a name.
    alphabet.unnamed = alphabet.bytes;
    for (unsigned char c : {'.', '\\', '/'}) {
        alphabet.unnamed.Reset(c);
    }
    return alphabet;
}

bool InAlphabet(const Alphabet& alphabet, const Symbol& symbol) {
    if (symbol.size() == 1) {
        return alphabet.bytes.Has(symbol.First());
    }
    const std::string character(symbol.data(), symbol.size());
    return alphabet.characters.count(character) > 0 ||
           alphabet.earlierCharacters->count(character) > 0;
}

void NameLiteral(const Alphabet& alphabet, const char* text, size_t at, Named* named) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // Outside UTF-8 the first byte of a double-byte character is named here; its second byte is
    // named once the machine reaches the odd state.
    if (c < 0x80 || !alphabet.codePage->utf8) {
        named->bytes.Set(c);
        named->bytes.Set(OtherCase(c));
        return;
    }
    if (c == 0xFF) {
        named->bytes.Set(c);  // the byte that begins no character, a symbol of its own
    }
    size_t length = Utf8CharacterLength(text, at);
    if (length > 1) {
        named->characters.push_back(Symbol(text + at, length));
    }
}

void NameMachineSymbols(const Alphabet& alphabet, const std::string& dotted, int state,
                        Named* named) {
    if (state == kNoMatch) {
        return;
    }
    const size_t at = static_cast<size_t>(state) >> 1;
    if (state & 1) {
        // State 5 is index 2 with the second byte awaited, so it names dotted[3]. Only that exact
        // byte is set, as StepByte compares it without folding case.
        named->bytes.Set(static_cast<unsigned char>(dotted[at + 1]));
    } else if (at < dotted.size() && (dotted[at] == '*' || dotted[at] == '?')) {
        named->anyWildcard = true;
    } else if (at < dotted.size()) {
        NameLiteral(alphabet, dotted.c_str(), at, named);
    }
}

void AddUnnamedSymbols(const Named& named, const Alphabet& alphabet,
                       std::vector<Symbol>* symbols) {
    const ByteSet& leads = alphabet.codePage->leads;
    bool other = false;
    // Starts as found when there are no lead bytes; otherwise the visit below could not stop
    // early.
    bool lead = leads.words[2] == 0 && leads.words[3] == 0;  // none to find
    EachByteNotIn(alphabet.unnamed, named.bytes, [&](unsigned char c) {
        bool& found = leads.Has(c) ? lead : other;
        if (!found) {
            found = true;
            symbols->push_back(Symbol(c));
        }
        return !(other && lead);
    });
    // A multi-byte character is needed only on a UTF-8 page where no ordinary byte was left over.
    // The first unnamed one will do, so the search ends there.
    if (other || !alphabet.codePage->utf8) {
        return;
    }
    for (const std::set<std::string>* set : {alphabet.earlierCharacters, &alphabet.characters}) {
        for (const std::string& text : *set) {
            const Symbol character(text.data(), text.size());
            if (std::find(named.characters.begin(), named.characters.end(), character) ==
                named.characters.end()) {
                symbols->push_back(character);
                return;
            }
        }
    }
}
