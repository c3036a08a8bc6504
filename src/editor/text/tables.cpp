#include "editor/text/tables.h"

#include "engine/notes/editload.h"
#include "engine/notes/noterich.h"

namespace {

constexpr char16_t kBox[11] = {0x2510, 0x2518, 0x250C, 0x2514, 0x2500, 0x2502, 0x253C, 0x2524, 0x251C, 0x252C, 0x2534};
constexpr char kEscape = '\x05';

bool IsRuleLine(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string::npos && line[first] == '+';
}

// A line below the first belongs to the table of column k (0-based).
bool InTable(const std::string& line, std::size_t k, const std::string& marker) {
  if (line.size() <= k) return false;
  if (line.find_first_not_of(' ') == std::string::npos) return false;
  for (std::size_t i = 0; i < k; ++i)
    if (line[i] != ' ') return false;
  return line.compare(k, marker.size(), marker) == 0 || line[k] == '|';
}

bool ConvertAll(TStringList& lines, char newChar, char oldChar) {
  bool any = false;
  int first = 0, last = 0;
  for (int from = 0; FindTable(lines, oldChar, first, last, from); from = last + 1) {
    ConvertTableFormat(lines, first, last, newChar, oldChar);
    any = true;
  }
  return any;
}

}  // namespace

bool FindTable(const TStringList& lines, char rule, int& first, int& last, int from) {
  const std::string marker{'+', rule};
  const int count = static_cast<int>(lines.size());
  for (int i = std::max(from, 0); i < count; ++i) {
    const std::size_t k = lines[static_cast<std::size_t>(i)].find(marker);
    if (k == std::string::npos) continue;
    int j = i + 1;
    while (j < count && InTable(lines[static_cast<std::size_t>(j)], k, marker)) ++j;
    if (j - i >= 3) {
      first = i;
      last = j - 1;
      return true;
    }
  }
  return false;
}

void ConvertTableFormat(TStringList& lines, int first, int last, char newChar, char oldChar) {
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lines.size()); ++i) {
    std::string& line = lines[static_cast<std::size_t>(i)];
    if (!IsRuleLine(line)) continue;
    for (std::size_t p = line.find('+') + 1; p < line.size() && line[p] != ' '; ++p)
      if (line[p] == oldChar) line[p] = newChar;
  }
}

bool ConvertTablesToEditorFormat(TStringList& lines) { return ConvertAll(lines, '-', '='); }
bool ConvertTablesToInternalFormat(TStringList& lines) { return ConvertAll(lines, '=', '-'); }

void ConvertTableToRTFUnicode(TStringList& lines) {
  int first = 0, last = 0;
  for (int from = 0; FindTable(lines, '=', first, last, from); from = last + 1) {
    for (int i = first; i <= last; ++i) {
      std::string& line = lines[static_cast<std::size_t>(i)];
      std::string out;
      if (i == first)
        ConvertTableLineToRtfUnicode(line, 2, 9, out, 0);
      else if (i == last)
        ConvertTableLineToRtfUnicode(line, 3, 10, out, 1);
      else
        ConvertTableLineToRtfUnicode(line, 8, 6, out, 7);
      line = out;
    }
  }
}

char16_t BoxCharacter(int index) { return index >= 0 && index < 11 ? kBox[index] : u' '; }

std::string UnicodeEscape(char16_t character) {
  return std::string(1, kEscape) + "u0" + std::to_string(static_cast<unsigned>(character)) + "  ";
}

void ConvertTableLineToRtfUnicode(const std::string& line, int firstIndex, int middleIndex, std::string& result,
                                  int lastIndex) {
  result.clear();
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) {
    result = line;
    return;
  }
  result = line.substr(0, start);
  const std::size_t end = line.find_last_of("|+");
  if (end == std::string::npos || end < start) return;
  for (std::size_t i = start; i <= end; ++i) {
    const char c = line[i];
    int box = -1;
    if (i == start)
      box = c == '+' ? firstIndex : 5;
    else if (i == end)
      box = c == '+' ? lastIndex : 5;
    else if (c == '+')
      box = middleIndex;
    else if (c == '=')
      box = 4;
    else if (c == '|')
      box = 5;
    if (box < 0)
      result += c;
    else
      result += UnicodeEscape(BoxCharacter(box));
  }
}

void ConvertWideStringToUniCodeRTF(const std::u16string& wide, std::string& result) {
  result.clear();
  for (char16_t c : wide) {
    if (c < 256)
      result += static_cast<char>(c);
    else
      result += UnicodeEscape(c);
  }
}

char16_t ConvertCharToWideChar(std::uint8_t low, std::uint8_t page) { return static_cast<char16_t>(page * 256 + low); }

void InstallTableHooks() {
  // Both hooks keep the number of lines, so the lines' verse lists stay where they were.
  auto over = [](void (*convert)(TStringList&)) {
    return [convert](TVerseStringList& lines) {
      TStringList text = lines.Strings();
      convert(text);
      for (int i = 0; i < lines.Count(); ++i) lines[i] = text[static_cast<std::size_t>(i)];
    };
  };
  EditTableBlocksHook() = over([](TStringList& l) { ConvertTablesToEditorFormat(l); });
  NoteRichHooks().ConvertTableToRTFUnicode = over(&ConvertTableToRTFUnicode);
}
