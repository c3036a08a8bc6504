#include "engine/text/versekey.h"

#include "engine/text/engstrings.h"

bool LineVerseKey(const std::string& line, std::string& key) {
  std::string token = DllMisc::Token(line, 1);
  if (!token.empty() && token.back() == '.') token.pop_back();
  const std::size_t colon = token.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= token.size()) return false;
  for (char c : token)
    if (c != ':' && (c < '0' || c > '9')) return false;
  key = token;
  return true;
}
