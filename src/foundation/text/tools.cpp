#include "foundation/text/tools.h"

#include <array>
#include <cstdint>

namespace Tools {
namespace {

constexpr bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

struct FoldTables {
  std::array<std::uint8_t, 256> lower{}, upper{};
  constexpr FoldTables() {
    for (int i = 0; i < 256; ++i) lower[i] = upper[i] = static_cast<std::uint8_t>(i);
    auto pair = [this](int cap, int small) {
      lower[cap] = static_cast<std::uint8_t>(small);
      upper[small] = static_cast<std::uint8_t>(cap);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);  // 0xD7 and 0xF7 are the multiplication and division signs
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
  }
};
constexpr FoldTables kFold;

}  // namespace

char FoldLowerChar(char c) { return static_cast<char>(kFold.lower[static_cast<std::uint8_t>(c)]); }
char FoldUpperChar(char c) { return static_cast<char>(kFold.upper[static_cast<std::uint8_t>(c)]); }

std::string FoldLower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = FoldLowerChar(c);
  return out;
}

std::string FoldUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = FoldUpperChar(c);
  return out;
}

bool TokenSpan(const std::string& text, int n, std::size_t& start, std::size_t& length) {
  if (n < 1) return false;
  const std::size_t len = text.size();
  std::size_t i = 0;
  int count = 0;
  while (i < len) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t from, size;
    if (text[i] == '"') {
      from = i + 1;
      std::size_t close = text.find('"', from);
      if (close == std::string::npos) {
        size = len - from;
        i = len;
      } else {
        size = close - from;
        i = close + 1;  // the next token may start right after the closing quote
      }
    } else {
      from = i;
      while (i < len && !IsSeparator(text[i])) ++i;
      size = i - from;
    }
    if (++count == n) {
      start = from;
      length = size;
      return true;
    }
  }
  return false;
}

std::string Token(const std::string& text, int n) {
  std::size_t start = 0, length = 0;
  return TokenSpan(text, n, start, length) ? text.substr(start, length) : std::string();
}

std::string Translate(const std::string& text, const std::string& toSet, const std::string& fromSet) {
  std::string out = text;
  for (char& c : out) {
    std::size_t k = fromSet.find(c);
    // A to-set shorter than the from-set leaves the unmatched tail untranslated.
    if (k != std::string::npos && k < toSet.size()) c = toSet[k];
  }
  return out;
}

int PosText(const std::string& sub, const std::string& text) {
  if (sub.empty()) return 0;
  std::size_t at = FoldLower(text).find(FoldLower(sub));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace Tools
