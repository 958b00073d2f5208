// profile_query: runs a script of profile operations through platform.h and
// prints every answer, so that the native profile engine and the Win32
// profile functions can be compared on the same files. Built twice: natively
// on the POSIX layer and for Win32 on the Win32 layer.
//
// The script comes on standard input, one operation per line, its fields
// separated by one space; every text field is the hex of its bytes, "-" for
// the empty text:
//   text SIZE SECTION KEY DEFAULT PATH    ReadProfileText into SIZE bytes
//   int SECTION KEY DEFAULT PATH          ReadProfileInt (DEFAULT in decimal)
//   write SECTION KEY VALUE PATH          WriteProfileText
// Each operation prints one line: the text read as hex ("-" when empty), the
// integer in decimal, or the write's result. A line that cannot be read
// prints "error" and the program goes on with the next one. It takes the
// environment's locale, as the program does, so that the lead-byte test
// follows its character set.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a hex field ("-" is the empty text). 0 when it is not hex.
int DecodeHex(const std::string& field, std::string& out) {
  out.clear();
  if (field == "-") return 1;
  if (field.empty() || field.size() % 2 != 0) return 0;
  for (size_t i = 0; i < field.size(); i += 2) {
    int high = HexDigit(field[i]);
    int low = HexDigit(field[i + 1]);
    if (high < 0 || low < 0) return 0;
    out += static_cast<char>(high * 16 + low);
  }
  return 1;
}

void PrintHex(const char* text) {
  if (*text == '\0') {
    std::fputs("-\n", stdout);
    return;
  }
  for (const char* p = text; *p != '\0'; ++p) {
    std::printf("%02x", static_cast<unsigned char>(*p));
  }
  std::fputc('\n', stdout);
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t space = line.find(' ', start);
    fields.push_back(line.substr(start, space == std::string::npos ? space : space - start));
    if (space == std::string::npos) return fields;
    start = space + 1;
  }
}

// Decodes the fields at the given indexes into texts; 0 when one is not hex.
int DecodeTexts(const std::vector<std::string>& fields, std::initializer_list<size_t> indexes,
                std::vector<std::string>& texts) {
  texts.clear();
  for (size_t index : indexes) {
    texts.emplace_back();
    if (!DecodeHex(fields[index], texts.back())) return 0;
  }
  return 1;
}

// Runs one operation and prints its answer; 0 when the line is not one.
int RunOperation(const std::vector<std::string>& fields) {
  std::vector<std::string> texts;
  if (fields[0] == "text" && fields.size() == 6 && DecodeTexts(fields, {2, 3, 4, 5}, texts)) {
    long size = std::strtol(fields[1].c_str(), nullptr, 10);
    if (size <= 0 || size > 1 << 20) return 0;
    // Not zeroed: the read must write its own terminating NUL.
    std::vector<char> out(static_cast<size_t>(size), 'X');
    ReadProfileText(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), out.data(),
                    out.size(), texts[3].c_str());
    PrintHex(out.data());
    return 1;
  }
  if (fields[0] == "int" && fields.size() == 5 && DecodeTexts(fields, {1, 2, 4}, texts)) {
    long def = std::strtol(fields[3].c_str(), nullptr, 10);
    std::printf("%ld\n", static_cast<long>(ReadProfileInt(texts[0].c_str(), texts[1].c_str(),
                                                          static_cast<int32_t>(def),
                                                          texts[2].c_str())));
    return 1;
  }
  if (fields[0] == "write" && fields.size() == 5 && DecodeTexts(fields, {1, 2, 3, 4}, texts)) {
    std::printf("%d\n", WriteProfileText(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                         texts[3].c_str()));
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  std::string line;
  int c;
  while ((c = std::fgetc(stdin)) != EOF || !line.empty()) {
    if (c != '\n' && c != EOF) {
      if (c != '\r') line += static_cast<char>(c);
      continue;
    }
    if (!RunOperation(SplitFields(line))) std::fputs("error\n", stdout);
    std::fflush(stdout);
    line.clear();
    if (c == EOF) break;
  }
  return 0;
}
