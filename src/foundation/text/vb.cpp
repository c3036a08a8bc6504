#include "foundation/text/vb.h"

#include <unistd.h>

#include <climits>
#include <vector>

char Character(const std::string& text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return ' ';
  return text[static_cast<std::size_t>(position) - 1];
}

std::string Space(int n) { return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), ' '); }

namespace {

// Lambdas, so that each trim is its own instance with the test inlined.
constexpr auto IsControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
constexpr auto IsBlank = [](char c) { return c == ' '; };
constexpr auto IsWhite = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };

template <typename Strip>
std::string Trimmed(const std::string& text, Strip strip, bool left, bool right) {
  std::size_t begin = 0, end = text.size();
  if (left)
    while (begin < end && strip(text[begin])) ++begin;
  if (right)
    while (end > begin && strip(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string VBTrim(const std::string& text) { return Trimmed(text, IsControlOrBlank, true, true); }
std::string VBTrimRight(const std::string& text) { return Trimmed(text, IsControlOrBlank, false, true); }
std::string VBTrimLeft(const std::string& text) { return Trimmed(text, IsControlOrBlank, true, false); }
std::string TrimBlanks(const std::string& text) { return Trimmed(text, IsBlank, true, true); }
std::string TrimBlanksRight(const std::string& text) { return Trimmed(text, IsBlank, false, true); }
std::string TrimWhite(const std::string& text) { return Trimmed(text, IsWhite, true, true); }
std::string TrimWhiteRight(const std::string& text) { return Trimmed(text, IsWhite, false, true); }
std::string TrimWhiteLeft(const std::string& text) { return Trimmed(text, IsWhite, true, false); }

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
