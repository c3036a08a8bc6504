#include "foundation/common.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "platform/hooks.h"

namespace {

// Case-insensitive ordinal comparison through the Windows-1252 upper-case fold.
int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(Tools::FoldUpperChar(a[i]));
    auto cb = static_cast<unsigned char>(Tools::FoldUpperChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool LessNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; }

std::string CollapseBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

}  // namespace

void AssignAltVersion(TAltVersion& target, const TAltVersion& source) { target = source; }

void DeleteArrayItem(TAltVersion& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  list.erase(list.begin() + index);
  if (list.empty()) list.clear();
}

void GrowArray(TAltVersion& list, int length) {
  if (!list.empty())
    list.push_back(0);
  else
    list.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
}

void ConcatenateVerseList(TVerseListArray& target, const TVerseListArray& source) {
  if (target.empty()) target.push_back(0);  // a list always holds its count
  if (source.size() <= 1) return;
  target.insert(target.end(), source.begin() + 1, source.end());
  target[0] += source[0];
}

int CompareString(const std::string& text, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '*') {
    std::size_t n = pattern.size() - 1;
    return CompareNoCase(std::string_view(text).substr(0, std::min(n, text.size())),
                         std::string_view(pattern).substr(0, n));
  }
  return CompareNoCase(text, pattern);
}

int WildStringCompare(const std::string& pattern, const std::string& text) {
  const int longer = static_cast<int>(std::max(pattern.size(), text.size()));
  for (int i = 1; i <= longer; ++i) {
    const char p = Character(pattern, i);
    if (p == '*') return 0;
    if (p == '?') continue;
    const char t = Character(text, i);
    if (p != t) return static_cast<unsigned char>(p) - static_cast<unsigned char>(t);
  }
  return 0;
}

int WildStringCompareText(const std::string& pattern, const std::string& text) {
  return WildStringCompare(Tools::FoldLower(pattern), Tools::FoldLower(text));
}

int PosText(const std::string& sub, const std::string& text) { return Tools::PosText(sub, text); }

std::string ReplaceString(const std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from, std::string::npos);
}

std::string DeleteSpaces(const std::string& text) { return CollapseBlanks(text); }

std::string RemoveExcessBlanks(const std::string& text) { return CollapseBlanks(VBTrim(text)); }

std::string DeleteShortCutKey(const std::string& caption) {
  std::string out = caption;
  out.erase(std::remove(out.begin(), out.end(), '&'), out.end());
  return out;
}

bool ReadInt32(const std::string& text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!IsNumber(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool IsNumeric(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789-") != std::string::npos) return false;
  std::int32_t v;
  return ReadInt32(text, v);
}

bool IsNumber(char c) { return c >= '0' && c <= '9'; }

void SetLineNumber(const std::string& text, std::int32_t& number, std::string& name) {
  std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    name = VBTrim(text);
    number = 0;
    return;
  }
  name = VBTrim(text.substr(0, dash));
  if (!ReadInt32(text.substr(dash + 1), number)) number = 0;
}

int BufBreak(const std::string& buffer, int count, int limit) {
  const int length = static_cast<int>(buffer.size());
  if (length <= count) return length;
  for (int d = 0; d <= count - 2; ++d) {
    const int back = count - d;
    if (Character(buffer, back) == ' ' && Character(buffer, back - 1) != ' ') return back - 1;
    const int ahead = count + d;
    if (ahead <= limit && Character(buffer, ahead) == ' ') return ahead - 1;
  }
  return count;
}

void BufChop(std::string& buffer, int count, int limit, std::string& line) {
  std::size_t n = static_cast<std::size_t>(std::clamp(BufBreak(buffer, count, limit), 0, static_cast<int>(buffer.size())));
  std::size_t cr = buffer.find('\r');
  if (cr != std::string::npos && cr < n) n = cr + 1;
  line = buffer.substr(0, n);
  buffer.erase(0, n);
}

// Lines that begin with a blank start a paragraph, an empty or blank-only line also emits
// one empty line; all other lines are appended to the paragraph after one blank.
void WrapLines(TStringList& list) {
  while (!list.empty() && list.back().empty()) list.pop_back();
  if (list.empty()) return;
  TStringList out;
  std::string paragraph = list[0];
  for (std::size_t i = 1; i < list.size(); ++i) {
    const std::string& line = list[i];
    if (line.empty() || line[0] == ' ') {
      if (!paragraph.empty()) out.push_back(paragraph);
      if (line.find_first_not_of(' ') == std::string::npos) out.emplace_back();
      paragraph = line;
    } else {
      paragraph += ' ';
      paragraph += line;
    }
  }
  if (!paragraph.empty()) out.push_back(paragraph);
  list = std::move(out);
}

void Reverser(std::string& text, int noteType, TNotePtr notePtr) {
  text = VBTrim(text);
  if (!text.empty()) text = plat::hooks().moduleText->Reverse(text, noteType, notePtr);
}

bool QualityCheck(const std::string& text, int length) { return length < 11; }

std::uint8_t GetLanguageCode(const std::string& text) {
  auto find = [&text](const std::array<std::string_view, 16>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (CompareNoCase(text, table[i]) == 0) return static_cast<std::uint8_t>(i);
    return kNoLanguage;
  };
  std::uint8_t code = find(gLanguageAbbreviations);
  return code == kNoLanguage ? find(gLanguageNames) : code;
}

bool IsGoTo(const std::string& line) { return line.size() >= 3 && line.compare(line.size() - 3, 3, "==>") == 0; }

bool IsFloppyDrive(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char drive = Tools::FoldUpperChar(path[0]);
  return drive == 'A' || drive == 'B';
}

bool IsUserCompiledTextModuleName(const std::string& name) { return !name.empty() && name[0] == '_'; }

std::string CreateUserCompiledTextModuleName(const std::string& name) {
  return IsUserCompiledTextModuleName(name) ? name : "_" + name;
}

int SortStrings(TStringList& list, int index) {
  if (list.size() <= 1) return index;
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < list.size();
  const std::string wanted = valid ? list[static_cast<std::size_t>(index)] : std::string();
  std::stable_sort(list.begin(), list.end(), LessNoCase);
  if (!valid) return -1;
  return static_cast<int>(std::find(list.begin(), list.end(), wanted) - list.begin());
}

void SortStringArray(TStringArray& array) {
  if (array.size() <= 1) return;
  for (std::string& s : array) s = VBTrimRight(s);
  std::stable_sort(array.begin(), array.end(), LessNoCase);
  array.erase(std::unique(array.begin(), array.end()), array.end());
}

int LocateItem(const TStringList& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size()) return n;
  for (int i = n; i >= 0; --i)
    if (Character(list[static_cast<std::size_t>(i)], 1) != ' ') return i;
  return n;
}

int LocateString(int noteType, TNotePtr notePtr, const TStringList& list, const std::string& key) {
  if (list.empty() || key.empty()) return 0;
  plat::ModuleTextServices& text = *plat::hooks().moduleText;
  const std::string lowKey = text.Lower(key, noteType, notePtr);
  const bool systemDictionary = text.IsSystemDictionary(noteType, notePtr);
  auto entry = [&](int line) {
    const std::string& raw = list[static_cast<std::size_t>(LocateItem(list, line))];
    return text.Lower(systemDictionary ? text.SystemDictionaryForm(raw) : raw, noteType, notePtr);
  };
  int lo = 0, hi = static_cast<int>(list.size()) - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (lowKey > entry(mid))
      lo = mid;
    else
      hi = mid;
  }
  int answer = -hi;
  for (int i = hi; i >= 0; --i) {
    const std::string e = entry(i);
    if (e == lowKey)
      answer = i;
    else if (e < lowKey)
      break;
  }
  return answer;
}

std::string LocalTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, format, &t);
  return std::string(text, n);
}
