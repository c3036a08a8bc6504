#include "engine/text/stripper.h"

#include <algorithm>

#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/common.h"

namespace {

constexpr TNoteType kCompileType = 12;
constexpr TNotePtr kCompilePtr = -1;
constexpr char kProtectedAmpersand = '\x03';

void Unprotect(std::string& piece) { std::replace(piece.begin(), piece.end(), kProtectedAmpersand, '&'); }

// A token of punctuation only; false for the join mark.
bool StripPunctuation(std::string& token, std::string& prefix, std::string& suffix, char closeCharacter,
                      char openCharacter) {
  const bool endsClosed = token.back() == closeCharacter;
  if (token.front() == openCharacter) {
    if (endsClosed && token.size() > 1) {
      prefix = " +" + token.substr(0, token.size() - 1);
      suffix = std::string("  ") + closeCharacter;
    } else {
      prefix = " +" + token;
    }
  } else if (token.size() == 1 && token[0] == kJoinMark) {
    suffix = std::string(" +") + kJoinMark;
    token.clear();
    return false;
  } else if (endsClosed) {
    if (token.size() > 1) prefix = " +" + token.substr(0, token.size() - 1);
    suffix = std::string("  ") + closeCharacter;
  } else if (token == "@@" || IsGoTo(token)) {
    return true;
  } else {
    suffix = " +" + token;
  }
  token.clear();
  return true;
}

void ReplaceThroughList(std::string& word) {
  if (word.empty() || gCurrentMds == nullptr || gCurrentMds->ReplaceList == nullptr) return;
  const bool capital = IsUpper(kCompileType, kCompilePtr, word[0]);
  std::string key = word;
  if (capital) key[0] = ToLower(kCompileType, kCompilePtr, key[0]);
  std::string result;
  ReplaceWord(key, 0, result);
  if (capital && !result.empty()) result[0] = ToUpper(kCompileType, kCompilePtr, result[0]);
  word = result;
}

}  // namespace

bool AllowInvalidToken(const std::string& text) { return text.rfind("!!", 0) == 0; }

bool Stripper(std::string& token, std::string& prefix, std::string& suffix, char closeCharacter,
              char openCharacter) {
  prefix.clear();
  suffix.clear();
  if (token.empty()) return true;
  if (token.size() > 2 && token.find("\\&") != std::string::npos)
    std::replace(token.begin(), token.end(), '&', kProtectedAmpersand);

  bool result = true;
  // The compile module's class table, fetched once for the token.
  const TCharTable& classes = GetTranslateTable(kCompileType, kCompilePtr, 1)->ClassTable;
  const auto classOf = [&classes](char c) { return classes[static_cast<std::uint8_t>(c)]; };
  std::uint8_t all = 0;
  for (const char c : token) all |= classOf(c);
  if (all == kClassOther) {
    result = StripPunctuation(token, prefix, suffix, closeCharacter, openCharacter);
  } else {
    constexpr std::uint8_t punctuation = kClassOther | kClassWordChar;
    std::size_t first = 0;
    while (first < token.size() && (classOf(token[first]) & ~punctuation) == 0) ++first;
    std::size_t last = token.size();
    while (last > first && classOf(token[last - 1]) == kClassOther) --last;
    if (first > 0) prefix = " -" + token.substr(0, first);
    if (last < token.size()) suffix = "  " + token.substr(last);
    token = token.substr(first, last - first);
    ReplaceThroughList(token);
  }
  Unprotect(prefix);
  Unprotect(suffix);
  return result;
}
