#include "foundation/messages/mbcntrl.h"

#include <algorithm>

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

bool IsWordEnd(char c) { return c == '\r' || c == '\n' || c == ' '; }

}  // namespace

int MapColumnRow2SelStart(const std::vector<std::string>& lines, int column, int row) {
  if (lines.empty() || row < 0) return 0;
  const int count = static_cast<int>(lines.size());
  if (row >= count) {
    row = count - 1;
    column = static_cast<int>(lines[row].size()) + 1;
  }
  int start = 0;
  for (int i = 0; i < row; ++i) start += static_cast<int>(lines[i].size()) + 2;
  const int length = static_cast<int>(lines[row].size());
  if (length < column) return length == 0 ? start : start + length + 2;
  return std::max(start + column - 1, 0);
}

bool MapSelStart2ColumnRow(const std::vector<std::string>& lines, int offset, int& column, int& row) {
  column = 0;
  row = 0;
  int rest = offset;
  if (offset >= 0) {
    for (const auto& line : lines) {
      const int length = static_cast<int>(line.size());
      if (rest < length + 2) {
        column = rest < length ? rest + 1 : length + 1;
        return rest == 0;
      }
      ++row;
      rest -= length + 2;
    }
  }
  if (lines.empty()) {
    row = 0;
    column = 1;
  } else {
    row = static_cast<int>(lines.size()) - 1;
    column = static_cast<int>(lines.back().size()) + 3;
  }
  return rest == 0;
}

void MemoGetWord(const std::vector<std::string>& lines, int offset, int length, std::string& word) {
  const std::string text = Joined(lines);
  const int size = static_cast<int>(text.size());
  word.clear();
  if (length != 0) {
    if (offset >= 0 && offset < size && length > 0) word = text.substr(offset, length);
    return;
  }
  if (size == 0) return;
  // 1-based position of the character at the offset, within the text.
  int pos = std::clamp(offset + 1, 1, size);
  int start = 1;
  for (int i = pos; i >= 1; --i)
    if (IsWordEnd(text[i - 1])) {
      start = i + 1;
      break;
    }
  int end = start;
  while (end <= size && !IsWordEnd(text[end - 1])) ++end;
  word = text.substr(start - 1, end - start);
}
