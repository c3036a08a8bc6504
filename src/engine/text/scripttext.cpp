#include "engine/text/scripttext.h"

#include "engine/text/engstrings.h"
#include "foundation/vrntypes.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 127; }

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

bool IsNonAlphaCharacter(unsigned char c) {
  return c == '\n' || c == '\r' || (c >= 32 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

bool IsLastLetter(char c) { return c != '\'' && IsNonAlphaCharacter(static_cast<unsigned char>(c)); }

bool IsWordBoundary(char c) { return c != '\'' && !IsLetter(static_cast<unsigned char>(c)); }

bool OnlyOneLetter(char next, char previous, char scriptChar) { return next == '\\' && previous == scriptChar; }

bool IsGreekCharacter(char c, char next, char previous) {
  const auto u = static_cast<unsigned char>(c);
  if (IsNonAlphaCharacter(u)) return true;
  if (u >= 127 || c == 'J' || c == 'j') return false;
  if (OnlyOneLetter(next, previous, '~')) return true;
  if (c == 's') return !IsWordBoundary(next);  // medial sigma never ends a word
  if (c == 'v') return IsWordBoundary(next);   // final sigma only there
  return true;
}

bool IsHebrewCharacter(char c, char previous, char next) {
  const auto u = static_cast<unsigned char>(c);
  if (IsNonAlphaCharacter(u)) return true;
  const bool first = IsWordBoundary(previous);
  const bool oneLetter = OnlyOneLetter(next, previous, '^');
  switch (c) {
    case 'K': case 'M': case 'N': case 'P': case 'U': return first || oneLetter;
    case 'S': case 'V': case 'a': case 'b': case 'd': case 'e': case 'g': case 'h': return true;
    case 'k': case 'm': case 'n': case 'p': case 'u': return !first || oneLetter;
    default: break;
  }
  if (c >= 'j' && c <= 'z') return true;
  if (u >= 0xE0 && u <= 0xFA) {
    if (u == 0xEA || u == 0xED || u == 0xEF || u == 0xF3 || u == 0xF5) return first || oneLetter;
    return true;
  }
  return false;
}

bool IsLatinCharacter(const std::string& text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return true;
  const char c = text[static_cast<std::size_t>(position - 1)];
  if (IsNonAlphaCharacter(static_cast<unsigned char>(c))) return true;
  const bool invalid = c == 'K' || c == 'k' || c == 'W' || c == 'w' || (gPowerUser && (c == 'J' || c == 'j'));
  if (!invalid) return true;
  if (text.compare(static_cast<std::size_t>(position - 1), 6, "Kalend") == 0) return true;
  auto isEnd = [](char x) { return x == ' ' || x == '\r' || x == '\n'; };
  std::size_t b = static_cast<std::size_t>(position - 1);
  while (b > 0 && !isEnd(text[b - 1])) --b;
  std::size_t e = static_cast<std::size_t>(position - 1);
  while (e < text.size() && !isEnd(text[e])) ++e;
  return text.substr(b, e - b).find("!!") != std::string::npos;
}

bool Edit_FormCheckHyphens(const std::string& line) {
  if (!Contains(line, "-") || Contains(line, "!!")) return false;
  int run = 0;
  for (std::size_t i = line.size(); i-- > 0;) {
    if (line[i] == '-') {
      ++run;
      continue;
    }
    if (run >= 3 && run % 2 == 1) return true;  // a character stands in front of the run
    run = 0;
  }
  return false;
}

std::string Edit_SkipTokens(const std::string& text) {
  std::string out = text;
  std::size_t i = out.find("!!");
  while (i != std::string::npos) {
    while (i < out.size() && out[i] != ' ') out[i++] = ' ';
    i = out.find("!!", i);
  }
  return out;
}

std::uint8_t SetOrphanCheck(std::uint8_t flag, const std::string& line) {
  if (Contains(line, "\\-")) return 0;
  if (Contains(line, "\\+") || Contains(line, "\\=")) return 1;
  return flag;
}

std::string ConvertFrenchPunctuation(const std::string& text) {
  if (Contains(text, "!!")) return text;
  static const std::pair<const char*, const char*> kPairs[] = {
      {" ?", "?"}, {" ;", ";"}, {" :", ":"}, {" !", "!"}, {"\xAB ", "\xAB"}, {" \xBB", "\xBB"}};
  std::string out = text;
  for (const auto& [from, to] : kPairs)
    if (out.find(from) != std::string::npos) out = ReplaceAll(out, from, to);
  if (!text.empty() && text[0] == ' ' && (out.empty() || out[0] != ' ')) out.insert(out.begin(), ' ');
  return out;
}

bool IsVerseTextMarker(const std::string& text) { return Contains(text, "[]") || Contains(text, "??"); }

bool VerseKeyToken(const std::string& line, std::string& key) {
  std::string token = DllMisc::Token(line, 1);
  if (!token.empty() && token.back() == '.') token.pop_back();
  const std::size_t colon = token.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= token.size()) return false;
  for (char c : token)
    if (c != ':' && (c < '0' || c > '9')) return false;
  key = token;
  return true;
}
