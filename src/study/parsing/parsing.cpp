#include "study/parsing/parsing.h"

#include <algorithm>
#include <unordered_map>

#include "engine/search/callsearch.h"
#include "engine/text/engstrings.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"

namespace {

constexpr int kMsgGreekParsingCodes = 15;

std::array<std::vector<TParseCode>, kParseGroupSizes.size()> gGroups;

const std::vector<TParseCode>& Group(TParseGroup g) { return gGroups[static_cast<std::size_t>(g)]; }

// The description of the first entry of the group whose code is the text, added to lines.
bool Look(TParseGroup group, const std::string& code, std::vector<std::string>& lines) {
  if (code.empty()) return false;
  for (const TParseCode& entry : Group(group))
    if (entry.first == code) {
      lines.push_back(entry.second);
      return true;
    }
  return false;
}

std::string Dashless(const std::string& code) {
  std::string text = code;
  std::replace(text.begin(), text.end(), '-', ' ');
  return text;
}

std::string At(const std::string& token, std::size_t from, std::size_t count) {
  return from < token.size() ? token.substr(from, count) : std::string();
}

bool ParseUndeclinedForms(const std::string& code, std::vector<std::string>& lines) {
  if (Look(TParseGroup::Undeclined, code, lines)) return true;
  const std::string text = Dashless(code);
  if (!Look(TParseGroup::UndeclinedWord, DllMisc::Token(text, 1), lines)) return false;
  Look(TParseGroup::Suffix, DllMisc::Token(text, 2), lines);
  return true;
}

// Returns the mood character looked up.
std::string ParseTenseVoiceMood(const std::string& token, std::vector<std::string>& lines) {
  const bool second = !token.empty() && token[0] == '2';
  const std::size_t at = second ? 2 : 1;
  Look(TParseGroup::Tense, At(token, 0, at), lines);
  Look(TParseGroup::Voice, At(token, at, 1), lines);
  const std::string mood = At(token, at + 1, 1);
  Look(TParseGroup::Mood, mood, lines);
  return mood;
}

void ParseCaseNumberGender(const std::string& token, std::vector<std::string>& lines) {
  Look(TParseGroup::Case, At(token, 0, 1), lines);
  Look(TParseGroup::Number, At(token, 1, 1), lines);
  Look(TParseGroup::Gender, At(token, 2, 1), lines);
}

void ParseSuffixes(const std::string& token, std::vector<std::string>& lines) { Look(TParseGroup::Suffix, token, lines); }

bool IsCodeCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string ParseCode(const std::string& line) { return DllMisc::Token(line, 1); }

std::string ParseDescription(const std::string& line) {
  const TInt second = TokenPos(line, 2);
  return second > 0 ? VBTrim(line.substr(static_cast<std::size_t>(second - 1))) : std::string();
}

void InitaliseGreekParsingsCodes() {
  ResetParsing();
  std::string line;
  GetMessage(kMsgGreekParsingCodes, line);
  for (std::size_t g = 0; g < kParseGroupSizes.size(); ++g) {
    for (int i = 0; i < kParseGroupSizes[g]; ++i) {
      GetMessage(0, line);
      gGroups[g].emplace_back(ParseCode(line), ParseDescription(line));
    }
  }
  CheckExcessMessageLines();
}

const std::vector<TParseCode>& ParseCodes(TParseGroup group) { return Group(group); }

void ParseGreek(const std::string& code, std::string& widestLine, std::string& text) {
  widestLine.clear();
  text.clear();
  // 1.
  if (SysUpper(code) != code) return;
  // 2.
  std::string bare;
  for (char c : code)
    if (c != '<' && c != '>') bare += c;
  // 3.
  std::vector<std::string> lines;
  if (!ParseUndeclinedForms(bare, lines)) {
    // 4.
    lines.clear();
    const std::string tokens = Dashless(bare);
    const std::string speech = DllMisc::Token(tokens, 1);
    if (!Look(TParseGroup::PartOfSpeech, speech, lines)) return;
    if (speech[0] == 'V') {
      if (ParseTenseVoiceMood(DllMisc::Token(tokens, 2), lines) == "P")
        ParseCaseNumberGender(DllMisc::Token(tokens, 3), lines);
      else
        Look(TParseGroup::PersonNumber, DllMisc::Token(tokens, 3), lines);
    } else {
      ParseCaseNumberGender(DllMisc::Token(tokens, 2), lines);
      ParseSuffixes(DllMisc::Token(tokens, 3), lines);
    }
  }
  // 5.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
    if (lines[i].size() > widestLine.size()) widestLine = lines[i];
  }
  if (lines.size() > 1) widestLine = "XX" + widestLine;
}

const std::vector<std::pair<std::string, std::string>>& LatinReplacements() {
  static const std::vector<std::pair<std::string, std::string>> table = [] {
    const char* abbreviations[] = {"ABL",    "ACC",     "ACTIVE", "ADJECT", "ADJ",     "ADVERB", "ADV",    "CARD",
                                   "COMP",   "CONJ",    "DAT",    "DEMONST", "DEMONS", "DEP",    "DIST",   "FUT",
                                   "FUTP",   "GEN",     "IMPERS", "IMPF",   "IMP",     "INDEF",  "IND",    "INF",
                                   "INTERJ", "INTERR",  "INTRANS", "LOC",   "NOM",     "NUM",    "ORD",    "PACK",
                                   "PASSIVE", "PERFDEF", "PERF",  "PERS",   "PLUP",    "POS",    "PPL",    "PREFIX",
                                   "PREP",   "PRES",    "PRON",   "REFLEX", "REL",     "SEMIDEP", "SUB",   "SUFFIX",
                                   "SUPER",  "SUPINE",  "TACKON", "TO_BEING", "TO_BE", "TRANS",  "VOC",    "VPAR"};
    const std::unordered_map<std::string, std::string> own = {
        {"DEMONST", "Demons"}, {"FUTP", "FutP"},     {"IMPF", "Imperf"},     {"PERFDEF", "PerfDef"},
        {"PPL", "PPL"},        {"SEMIDEP", "SemiDep"}, {"TACKON", "TackOn"}, {"TO_BEING", "ToBeing"},
        {"TO_BE", "ToBe"},     {"VPAR", "VPar"}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* a : abbreviations) {
      std::string replacement = a;
      for (std::size_t i = 1; i < replacement.size(); ++i)
        if (replacement[i] >= 'A' && replacement[i] <= 'Z') replacement[i] = static_cast<char>(replacement[i] + 32);
      if (auto it = own.find(a); it != own.end()) replacement = it->second;
      pairs.emplace_back(a, replacement);
    }
    return pairs;
  }();
  return table;
}

void ParseLatin(const std::string& text, std::string& result) {
  // No replacement is itself an abbreviation, so one pass over the tokens gives what the
  // pairs give one after another.
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> m;
    for (const auto& [abbreviation, replacement] : LatinReplacements()) m.emplace(abbreviation, replacement);
    return m;
  }();
  result.clear();
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (!IsCodeCharacter(text[i])) {
      result += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsCodeCharacter(text[end])) ++end;
    const std::string token = text.substr(i, end - i);
    const auto it = table.find(token);
    result += it != table.end() ? it->second : token;
    i = end;
  }
}

void ResetParsing() {
  for (auto& g : gGroups) g.clear();
}
