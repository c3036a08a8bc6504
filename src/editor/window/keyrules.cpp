#include "editor/window/keyrules.h"

#include <algorithm>

#include "foundation/common.h"
#include "foundation/text/vb.h"

std::string LineIndentation(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(0, first);
}

int TabKey(std::string& line, int column, int tabSize, bool back, bool insertMode) {
  const int size = std::max(tabSize, 1);
  const int c = std::max(column - 1, 0);
  const int target = std::max(back ? c - size : c + size, 0) / size * size + 1;
  const int length = static_cast<int>(line.size());
  if (target - 1 < length) return target;
  if (insertMode) {
    line.append(static_cast<std::size_t>(target - 1 - length), ' ');
    return target;
  }
  return length + 1;
}

bool EnterKey(TStringList& lines, int& row, int& column, bool insertMode) {
  if (lines.empty()) lines.emplace_back();
  row = std::clamp(row, 0, static_cast<int>(lines.size()) - 1);
  const std::string line = lines[static_cast<std::size_t>(row)];
  const std::string indent = LineIndentation(line);
  const int after = static_cast<int>(indent.size()) + 1;
  if (!insertMode) {
    if (row + 1 < static_cast<int>(lines.size())) {
      std::string& next = lines[static_cast<std::size_t>(row + 1)];
      if (VBTrim(next).empty())
        next = indent + " ";
      else if (static_cast<int>(next.size()) < after)
        next.append(static_cast<std::size_t>(after) - next.size(), ' ');
    } else {
      lines.push_back(indent + " ");
    }
    ++row;
    column = after;
    return true;
  }
  if (indent.empty()) return false;
  const std::size_t at = static_cast<std::size_t>(std::max(column - 1, 0));
  const bool pastLastLine = row == static_cast<int>(lines.size()) - 1 && at > line.size();
  if (pastLastLine) {
    lines.push_back(indent + " ");
  } else {
    const std::string head = VBTrimRight(line.substr(0, std::min(at, line.size())));
    const std::string tail = at < line.size() ? VBTrimLeft(line.substr(at)) : std::string();
    lines[static_cast<std::size_t>(row)] = head;
    lines.insert(lines.begin() + row + 1, indent + tail + " ");
  }
  ++row;
  column = after;
  return true;
}

bool WrapOnBlank(TStringList& lines, int& row, int& column, int margin) {
  if (row < 0 || row >= static_cast<int>(lines.size())) return false;
  const std::string line = lines[static_cast<std::size_t>(row)];
  const int length = static_cast<int>(line.size());
  const int withBlank = std::max(length, column - 1) + 1;
  if (withBlank < margin) return false;
  const std::string indent = LineIndentation(line);
  if (column <= length) {
    const std::size_t at = static_cast<std::size_t>(std::max(column - 1, 0));
    if (at <= indent.size()) return false;
    lines[static_cast<std::size_t>(row)] = line.substr(0, at);
    lines.insert(lines.begin() + row + 1, indent + VBTrimRight(line.substr(at)));
    ++row;
    column = static_cast<int>(indent.size()) + 1;
    return true;
  }
  const std::size_t blank = line.find_last_of(' ');
  if (blank == std::string::npos || blank < indent.size()) return false;
  const std::string moved = indent + line.substr(blank + 1) + " ";
  lines[static_cast<std::size_t>(row)] = VBTrimRight(line.substr(0, blank));
  lines.insert(lines.begin() + row + 1, moved);
  ++row;
  column = static_cast<int>(moved.size()) + 1;
  return true;
}

int AltDigitsByte(const std::string& digits) {
  const std::string last = digits.size() > 3 ? digits.substr(digits.size() - 3) : digits;
  std::int32_t value = 0;
  if (!IsNumeric(last) || !ReadInt32(last, value) || value < 0) return 0;
  return value % 256;
}

bool AltByteInsertable(int byte) { return byte >= 32 && byte != 127 && byte < 256; }

bool MoveRange(std::string& text, int rangeStart, int rangeEnd, int click) {
  const int size = static_cast<int>(text.size());
  if (rangeStart < 0 || rangeEnd <= rangeStart || rangeEnd > size || click < 0 || click > size) return false;
  auto lineEnd = [&](int i) { return text[static_cast<std::size_t>(i)] == '\r' || text[static_cast<std::size_t>(i)] == '\n'; };
  int start = rangeStart;
  while (start > 0 && !lineEnd(start - 1) && text[static_cast<std::size_t>(start)] != ' ') --start;
  int end = rangeEnd;
  while (end < size && text[static_cast<std::size_t>(end)] != ' ' && !lineEnd(end)) ++end;
  if (click >= start && click <= end) return false;
  std::string moved = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  if (click > start) click -= end - start;
  if (moved.empty() || moved[0] != ' ') moved.insert(moved.begin(), ' ');
  text.insert(static_cast<std::size_t>(click), moved);
  return true;
}

bool LowerWordStart(std::string& text, int offset, char (*lower)(char)) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  int i = std::min(offset, static_cast<int>(text.size()));
  if (i <= 0 || !letter(text[static_cast<std::size_t>(i - 1)])) {
    // The press may lie on the word's first letter.
    if (i < static_cast<int>(text.size()) && letter(text[static_cast<std::size_t>(i)])) ++i;
    else return false;
  }
  while (i > 0 && letter(text[static_cast<std::size_t>(i - 1)])) --i;
  char& c = text[static_cast<std::size_t>(i)];
  c = lower(c);
  return true;
}
