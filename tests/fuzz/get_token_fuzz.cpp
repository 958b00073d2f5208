// Fuzzes GetToken, which takes the editor and the file out of IniEdit.
//
// Input: the options byte (bit 0: lead bytes; bit 1: two spaces between the
// words of the round trip), then texts. Properties:
//   - the first text, for tokens 0 to 3, into a buffer of exactly the text's
//     size (the room the function asks for): the token is never longer than
//     the text; without lead bytes it holds no quote; without quotes either,
//     token n is the n-th word of the text split at runs of spaces (tabs are
//     no separators), a leading space making token 0 empty;
//   - the other texts as words, each in double quotes where it holds a space
//     or is empty, joined by spaces: token i gives word i back, and the token
//     after the last is empty.
#include <string>
#include <vector>

#include "dispatch/get_token.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "text/lead_byte_walk.h"

namespace {

std::string Token(const std::string& text, int n) {
    HeapText in(text);
    HeapText out(text);
    GetToken(in.get(), n, out.get());
    std::string token = out.get();
    FUZZ_CHECK(token.size() <= text.size());
    return token;
}

// The words of a text at runs of spaces; one empty word first when it begins
// with a space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    if (!text.empty() && text[0] == ' ') {
        words.emplace_back();
    }
    std::string word;
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A word with its quotes dropped (a quote byte that is the second half of a
// double-byte character stays) and no lone lead byte at its end.
std::string CleanWord(const std::string& text) {
    std::string word;
    for (size_t i = 0; i < text.size(); i += CharacterLength(text.c_str(), i)) {
        size_t length = CharacterLength(text.c_str(), i);
        if (length == 2 || text[i] != '"') {
            word.append(text, i, length);
        }
    }
    return WithoutLoneLeadByte(word);
}

void CheckText(const std::string& text, int leadBytes) {
    std::vector<std::string> words = Words(text);
    for (int n = 0; n < 4; ++n) {
        std::string token = Token(text, n);
        if (!leadBytes) {
            FUZZ_CHECK(token.find('"') == std::string::npos);
            if (text.find('"') == std::string::npos) {
                FUZZ_CHECK(token == (static_cast<size_t>(n) < words.size() ? words[n] : ""));
            }
        }
    }
}

void CheckRoundTrip(const std::vector<std::string>& texts, const char* separator) {
    std::vector<std::string> words;
    std::string text;
    for (size_t i = 1; i < texts.size(); ++i) {
        std::string word = CleanWord(texts[i]);
        words.push_back(word);
        if (!text.empty()) {
            text += separator;
        }
        text += word.empty() || word.find(' ') != std::string::npos ? "\"" + word + "\"" : word;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        FUZZ_CHECK(Token(text, static_cast<int>(i)) == words[i]);
    }
    FUZZ_CHECK(Token(text, static_cast<int>(words.size())).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    CheckText(input.texts[0], input.options & 1);
    CheckRoundTrip(input.texts, (input.options & 2) != 0 ? "  " : " ");
    return 0;
}
