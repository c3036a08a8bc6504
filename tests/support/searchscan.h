// The brute-force scan the search tests compare with: a verse's words (without case) and its
// Strong's numbers, a query split as the search splits it, words matched whole, as "x*"
// prefix, "*x" suffix, "*x*" anywhere and "?" one character; a group's words in one verse
// (phrase: consecutive, "..." any number between, "*" any one), operators left to right; and
// the words of a hit verse that the hit marking must mark.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vrntest {

struct ScanVerse {
  std::vector<std::string> words;  // searchable words in order
  std::vector<int> numbers;        // Strong's numbers
};

inline std::string ScanLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline bool ScanWordMatches(const std::string& rawPattern, const std::string& word) {
  const std::string pattern = ScanLower(rawPattern), w = ScanLower(word);
  if (pattern == "*") return true;
  const bool lead = pattern.size() > 1 && pattern.front() == '*';
  const bool trail = pattern.size() > 1 && pattern.back() == '*';
  std::string core = pattern;
  core.erase(std::remove(core.begin(), core.end(), '*'), core.end());
  if (lead && trail) return w.find(core) != std::string::npos;
  if (lead) return w.size() >= core.size() && w.compare(w.size() - core.size(), core.size(), core) == 0;
  if (!trail && w.size() != core.size()) return false;
  if (w.size() < core.size()) return false;
  for (std::size_t i = 0; i < core.size(); ++i)
    if (core[i] != '?' && core[i] != w[i]) return false;
  return true;
}

inline bool ScanIsNumber(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The query word of a one-word group as a Strong's number (Hebrew for a leading 0 or above
// 5999), 0 when it is none.
inline int ScanStrongsNumber(const std::vector<std::string>& group, bool strongsNumbers, bool& hebrew) {
  if (!strongsNumbers || group.size() != 1 || !ScanIsNumber(group[0]) || group[0].size() > 5) return 0;
  const int n = std::stoi(group[0]);
  hebrew = group[0][0] == '0' || n > 5999;
  const bool valid = n >= 1 && (hebrew ? n <= 8853 : n <= 5999 && n != 2717 && (n < 3203 || n > 3302));
  return valid ? n : 0;
}

// strongsNumbers: the module has Strong's numbers (digit-only query words are numbers when
// valid: Hebrew for a leading 0 or above 5999, in the Old Testament; Greek in the New).
inline bool ScanGroupHolds(const ScanVerse& verse, int number, int firstNT, const std::vector<std::string>& group,
                           bool phrase, bool strongsNumbers) {
  const std::vector<std::string>& words = verse.words;
  bool hebrew = false;
  if (const int n = ScanStrongsNumber(group, strongsNumbers, hebrew)) {
    if (hebrew != (number < firstNT)) return false;
    return std::find(verse.numbers.begin(), verse.numbers.end(), n) != verse.numbers.end();
  }
  if (!phrase) {
    for (const std::string& p : group)
      if (p.find("...") == std::string::npos &&
          std::none_of(words.begin(), words.end(), [&](const std::string& w) { return ScanWordMatches(p, w); }))
        return false;
    return true;
  }
  std::function<bool(std::size_t, std::size_t, bool)> from = [&](std::size_t g, std::size_t i, bool gap) -> bool {
    if (g == group.size()) return true;
    if (group[g].find("...") != std::string::npos) return from(g + 1, i, true);
    for (std::size_t j = i; j < words.size(); ++j) {
      if (ScanWordMatches(group[g], words[j]) && from(g + 1, j + 1, false)) return true;
      if (!gap) break;
    }
    return false;
  };
  for (std::size_t s = 0; s <= words.size(); ++s)
    if (from(0, s, false)) return true;
  return false;
}

// A query as the search splits it: word groups and the operators between them; phrase
// mode cleared for a query of one word.
struct ScanParsed {
  std::vector<std::vector<std::string>> groups{1};
  std::vector<std::string> ops;
  bool phrase = false;
};

inline ScanParsed ScanParse(const std::string& query, bool phrase) {
  ScanParsed parsed;
  std::vector<std::string> tokens;
  std::string q = query;
  for (char& c : q)
    if (std::string("'-:[]{}()<>/!,;\"`").find(c) != std::string::npos) c = ' ';
  for (std::size_t i = 0; i < q.size();) {
    while (i < q.size() && q[i] == ' ') ++i;
    std::size_t j = i;
    while (j < q.size() && q[j] != ' ') ++j;
    if (j > i) tokens.push_back(q.substr(i, j - i));
    i = j;
  }
  for (const std::string& t : tokens) {
    if (std::string("&|~@").find(t[0]) != std::string::npos) {
      parsed.ops.push_back(t);
      parsed.groups.emplace_back();
    } else {
      parsed.groups.back().push_back(t);
    }
  }
  int words = 0;
  for (const auto& g : parsed.groups) words += static_cast<int>(g.size());
  parsed.phrase = phrase && words > 1;
  return parsed;
}

// The verses (1-based numbers first..last) that satisfy the query.
inline std::vector<int> ScanQuery(const std::vector<ScanVerse>& verses, const std::string& query, bool phrase, int first,
                                  int last, int firstNT, bool strongsNumbers) {
  const ScanParsed parsed = ScanParse(query, phrase);
  const auto& groups = parsed.groups;
  const auto& ops = parsed.ops;
  phrase = parsed.phrase;
  std::vector<std::set<int>> sets;
  for (const auto& g : groups) {
    std::set<int> s;
    if (!g.empty())
      for (int v = first; v <= last; ++v)
        if (ScanGroupHolds(verses[static_cast<std::size_t>(v - 1)], v, firstNT, g, phrase, strongsNumbers)) s.insert(v);
    sets.push_back(s);
  }
  std::set<int> result = sets[0];
  for (std::size_t k = 0; k < ops.size(); ++k) {
    const std::set<int>& b = sets[k + 1];
    std::set<int> r;
    const char c = ops[k][0];
    int n = 1;
    if (c == '@' && ops[k].size() > 1 && ScanIsNumber(ops[k].substr(1)) && ops[k].size() < 10) n = std::stoi(ops[k].substr(1));
    for (int v : result)
      if (c == '|' || (c == '&' && b.count(v)) || (c == '~' && !b.count(v))) r.insert(v);
    if (c == '|') r.insert(b.begin(), b.end());
    if (c == '@')
      for (const auto& [side, other] : {std::pair<const std::set<int>*, const std::set<int>*>{&result, &b}, {&b, &result}})
        for (int v : *side) {
          auto it = other->lower_bound(v - n);
          if (it != other->end() && *it <= v + n) r.insert(v);
        }
    result = r;
  }
  return {result.begin(), result.end()};
}

// What the hit marking marks in a verse: word indexes and Strong's number indexes, in verse
// order.
struct ScanMarks {
  std::vector<std::size_t> words, numbers;
};

// Every group that holds in the verse marks: a number group each occurrence of its number; a
// word group (word search) every word matching one of its words; a phrase group the words of
// each match, tried from every word, a gap taking the first match after it.
inline ScanMarks ScanMarked(const ScanVerse& verse, int number, int firstNT, const std::string& query, bool phrase,
                            bool strongsNumbers) {
  const ScanParsed parsed = ScanParse(query, phrase);
  const std::vector<std::string>& words = verse.words;
  std::set<std::size_t> wordSet, numberSet;
  for (const auto& group : parsed.groups) {
    if (group.empty() || !ScanGroupHolds(verse, number, firstNT, group, parsed.phrase, strongsNumbers)) continue;
    bool hebrew = false;
    if (const int n = ScanStrongsNumber(group, strongsNumbers, hebrew)) {
      for (std::size_t i = 0; i < verse.numbers.size(); ++i)
        if (verse.numbers[i] == n) numberSet.insert(i);
      continue;
    }
    if (!parsed.phrase) {
      for (std::size_t i = 0; i < words.size(); ++i)
        for (const std::string& p : group)
          if (p.find("...") == std::string::npos && ScanWordMatches(p, words[i])) wordSet.insert(i);
      continue;
    }
    for (std::size_t start = 0; start < words.size(); ++start) {
      std::vector<std::size_t> matched;
      std::size_t j = start;
      bool gap = false, ok = true;
      for (const std::string& p : group) {
        if (p.find("...") != std::string::npos) {
          gap = true;
          continue;
        }
        while (j < words.size() && !ScanWordMatches(p, words[j]) && gap) ++j;
        if (j >= words.size() || !ScanWordMatches(p, words[j])) {
          ok = false;
          break;
        }
        matched.push_back(j++);
        gap = false;
      }
      if (ok) wordSet.insert(matched.begin(), matched.end());
    }
  }
  return {{wordSet.begin(), wordSet.end()}, {numberSet.begin(), numberSet.end()}};
}

// A source verse (Windows-1252) as the scan sees it: dashes and the right quote as ASCII,
// words of letters and digits, Strong's numbers apart when the module has them.
inline ScanVerse ScanOfSourceVerse(const std::string& line, bool strongs) {
  const auto wordChar = [](unsigned char c) { return std::isalnum(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); };
  ScanVerse v;
  std::string text;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    text += u == 0x97 ? "--" : u == 0x96 ? "-" : u == 0x92 ? "'" : std::string(1, c);
  }
  for (std::size_t i = 0; i < text.size();) {
    if (!wordChar(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && wordChar(static_cast<unsigned char>(text[j]))) ++j;
    const std::string w = text.substr(i, j - i);
    if (strongs && ScanIsNumber(w))
      v.numbers.push_back(std::stoi(w));
    else
      v.words.push_back(w);
    i = j;
  }
  return v;
}

}  // namespace vrntest
