#include "editor/markup/markup.h"

#include <map>

#include "engine/versions/fontcontrol.h"

std::string ToggleCode(int index) {
  if (index < 0 || index >= static_cast<int>(kToggleCodes.size())) return {};
  return std::string{'\\', kToggleCodes[static_cast<std::size_t>(index)]};
}

int ToggleIndex(char c) {
  for (std::size_t i = 0; i < kToggleCodes.size(); ++i)
    if (kToggleCodes[i] == c) return static_cast<int>(i);
  return -1;
}

std::array<int, 9> CountToggles(const std::string& text) {
  std::array<int, 9> counts{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (i + 1 < text.size()) {
      const int t = ToggleIndex(text[i + 1]);
      if (t >= 0) ++counts[static_cast<std::size_t>(t)];
    }
    ++i;
  }
  return counts;
}

bool CheckCode(const std::string& text, const std::string& code) {
  if (code.size() != 2 || code[0] != '\\') return true;
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (i + 1 < text.size() && text[i + 1] == code[1]) ++n;
    ++i;
  }
  return n % 2 == 0;
}

int FirstUnpairedToggle(const std::string& paragraph) {
  const auto counts = CountToggles(paragraph);
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (counts[i] % 2 != 0) return static_cast<int>(i);
  return -1;
}

bool IsMarkupCodeCharacter(char c) { return ToggleIndex(c) >= 0 || c == '+' || c == '=' || c == '-' || c == '&'; }

int LineCodeMode(const std::string& token) {
  if (token == "\\=") return 1;
  if (token == "\\-") return 4;
  if (token == "\\+" || token == "\\&" || token == "\\break" || token == "++++") return 2;
  return -1;
}

std::vector<std::string> BraceGroups(const std::string& text) {
  std::vector<std::string> groups;
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && open == std::string::npos) {
      open = i;
    } else if (text[i] == '}' && open != std::string::npos) {
      groups.push_back(text.substr(open, i - open + 1));
      open = std::string::npos;
    }
  }
  return groups;
}

bool IsFootNoteMark(const std::string& group, TNoteType noteType, TNotePtr notePtr) {
  if (group.size() < 3 || group.size() > 5 || group.front() != '{' || group.back() != '}') return false;
  const TFontControl* table = GetTranslateTable(noteType, notePtr, 1);
  for (std::size_t i = 1; i + 1 < group.size(); ++i) {
    const std::uint8_t cls = table->ClassTable[static_cast<unsigned char>(group[i])];
    if (cls != kClassSmall && cls != kClassDigit) return false;
  }
  return true;
}

bool FootNoteMarksPaired(const TStringList& lines, TNoteType noteType, TNotePtr notePtr, std::string& mark) {
  std::vector<std::string> order;
  std::map<std::string, int> counts;
  for (const std::string& line : lines)
    for (const std::string& g : BraceGroups(line)) {
      if (!IsFootNoteMark(g, noteType, notePtr)) continue;
      if (counts[g]++ == 0) order.push_back(g);
    }
  for (const std::string& g : order)
    if (counts[g] != 2) {
      mark = g;
      return false;
    }
  mark.clear();
  return true;
}

bool IsArrowAt(const std::string& text, std::size_t i) {
  if (i >= text.size()) return false;
  if (text[i] == '<') return text.compare(i + 1, 2, "==") == 0 || text.compare(i + 1, 1, "-") == 0;
  if (text[i] == '>')
    return (i >= 2 && text.compare(i - 2, 2, "==") == 0) || (i >= 1 && text[i - 1] == '-');
  return false;
}

void CountAngleBrackets(const std::string& text, int& opening, int& closing) {
  opening = closing = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] != '<' && text[i] != '>') || IsArrowAt(text, i)) continue;
    (text[i] == '<' ? opening : closing)++;
  }
}

bool IsScriptCharacter(int toggle, const std::string& text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return true;
  const std::size_t i = static_cast<std::size_t>(position - 1);
  const char c = text[i];
  const char next = i + 1 < text.size() ? text[i + 1] : '\0';
  const char previous = i > 0 ? text[i - 1] : '\0';
  switch (toggle) {
    case kToggleGreek: return IsGreekCharacter(c, next, previous);
    case kToggleHebrew: return IsHebrewCharacter(c, previous, next);
    case kToggleLatin: return IsLatinCharacter(text, position);
    default: return true;
  }
}
