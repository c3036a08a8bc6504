#include "foundation/vb.h"

#include <unistd.h>

#include <climits>
#include <vector>

char Character(const std::string& text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return ' ';
  return text[static_cast<std::size_t>(position) - 1];
}

std::string Space(int n) { return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), ' '); }

std::string VBTrimRight(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(0, end);
}

std::string VBTrim(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  return VBTrimRight(text.substr(begin));
}

std::string VBMid(const std::string& text, int from) {
  if (from < 1) from = 1;
  if (static_cast<std::size_t>(from) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(from) - 1);
}

std::string VBRight(const std::string& text, int n) {
  if (n < 1) return {};
  if (static_cast<std::size_t>(n) >= text.size()) return text;
  return text.substr(text.size() - static_cast<std::size_t>(n));
}

std::string CurDir() {
  std::vector<char> buffer(PATH_MAX + 1);
  if (!getcwd(buffer.data(), buffer.size())) return {};
  std::string dir(buffer.data());
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
