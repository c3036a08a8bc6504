#include "compiler/bible/formatline.h"

#include <vector>

#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/text/stripper.h"
#include "foundation/text/vb.h"

namespace {

constexpr std::uint8_t kEnglish = 0, kArabic = 1, kGreek = 4, kHebrew = 5, kThai = 11;
constexpr std::uint8_t kOptMixedCase = 4;

// The compile module's class table (IsCharType of 12, -1), fetched once per call of a routine
// below rather than once per character; per thread, as the build formats books side by side.
thread_local const TCharTable* gClasses = nullptr;

class UseClasses {
 public:
  UseClasses() : saved_(gClasses) { gClasses = &GetTranslateTable(12, -1, 1)->ClassTable; }
  ~UseClasses() { gClasses = saved_; }
  UseClasses(const UseClasses&) = delete;
  UseClasses& operator=(const UseClasses&) = delete;

 private:
  const TCharTable* saved_;
};

std::uint8_t Class(char c) { return (*gClasses)[static_cast<std::uint8_t>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return (Class(c) & kClassCapital) != 0; }
bool IsWordClass(char c) { return Class(c) <= 7; }

const std::string kJoin = std::string(" ") + kJoinMark + " ";

// Every occurrence of from becomes to, left to right.
void ReplaceAll(std::string& line, const std::string& from, const std::string& to) {
  if (from.empty() || line.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(line.size() + line.size() / 4);
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(line, start, at - start);
    out += to;
  }
  out.append(line, start, std::string::npos);
  line.swap(out);
}

void ReplaceByte(std::string& line, char from, char to) {
  for (char& c : line)
    if (c == from) c = to;
}

// Pads target, then turns its placeholders back into restore.
void PadAndRestore(std::string& line, const std::string& target, char restore) {
  FormatLineData(line, target, std::string(target.size(), kPadPlaceholder));
  // Placeholders of earlier steps are restored too; most lines hold none at all.
  if (line.find(kPadPlaceholder) != std::string::npos) ReplaceByte(line, kPadPlaceholder, restore);
}

// Whether the digit run at start may take a "#". Verse decoding drops the mark only before two
// digits or a digit that ends its word; a lone digit that a word character follows within the
// word ("3:2,12", "2:1,4-6", "3:2a") would show its mark, so it goes unmarked. The characters
// the line formatting splits words at (":", ".", "-", "'", "[", "]") end the word.
bool MarkShowsBack(const std::string& line, std::size_t start) {
  std::size_t end = start;
  while (end < line.size() && IsDigit(line[end])) ++end;
  if (end - start != 1) return false;
  for (std::size_t k = end; k < line.size() && line[k] != ' '; ++k) {
    const char c = line[k];
    if (c == ':' || c == '.' || c == '#' || c == '-' || c == '\'' || c == '[' || c == ']') return false;
    if (IsWordClass(c)) return true;
  }
  return false;
}

// "#" before each digit run of a reference: a "#", "." or ":" with a digit before it and a
// "#" or digit after it. A run that already has its "#" gets no second one.
void MarkReferenceNumbers(std::string& line) {
  const std::size_t n = line.size();
  if (n < 3) return;
  // Most lines hold no reference: nothing to rebuild.
  bool any = false;
  for (std::size_t i = 1; i + 1 < n && !any; ++i) {
    const char c = line[i];
    any = (c == '#' || c == '.' || c == ':') && IsDigit(line[i - 1]) && (line[i + 1] == '#' || IsDigit(line[i + 1]));
  }
  if (!any) return;
  std::vector<bool> mark(n, false);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const char c = line[i];
    if ((c != '#' && c != '.' && c != ':') || !IsDigit(line[i - 1])) continue;
    const char next = line[i + 1];
    if (next != '#' && !IsDigit(next)) continue;
    if (IsDigit(next) && c != '#' && !MarkShowsBack(line, i + 1)) mark[i + 1] = true;
    std::size_t j = i - 1;
    while (j > 0 && IsDigit(line[j - 1])) --j;
    if ((j == 0 || line[j - 1] != '#') && !MarkShowsBack(line, j)) mark[j] = true;
  }
  std::string out;
  out.reserve(n + 8);
  for (std::size_t k = 0; k < n; ++k) {
    if (mark[k]) out += '#';
    out += line[k];
  }
  line.swap(out);
}

// A join mark between a digit and a following capital ("16A"), the digit not itself the
// head of a "#" run; a lone digit after a blank gets its "#".
void JoinDigitCapital(std::string& line) {
  const std::size_t n = line.size();
  if (n < 3) return;
  bool any = false;
  for (std::size_t k = 1; k + 1 < n && !any; ++k)
    any = IsDigit(line[k]) && IsCapital(line[k + 1]) && line[k - 1] != '#';
  if (!any) return;
  std::string out;
  out.reserve(n + 8);
  for (std::size_t k = 0; k < n; ++k) {
    const char c = line[k];
    const bool join = k >= 1 && k + 1 < n && IsDigit(c) && IsCapital(line[k + 1]) && line[k - 1] != '#';
    if (join && line[k - 1] == ' ') out += '#';
    out += c;
    if (join) out += kJoin;
  }
  line.swap(out);
}

void AppendTokens(std::string& out, const std::vector<std::string>& tokens) {
  for (const std::string& t : tokens) {
    out += t;
    out += ' ';
  }
}

std::vector<std::string> SplitTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.emplace_back(text, start, i - start);
  }
  return tokens;
}

}  // namespace

void FormatLineData(std::string& line, const std::string& target, const std::string& placeholder) {
  if (target.empty() || line.find(target) == std::string::npos) return;
  const UseClasses classes;
  std::string out;
  out.reserve(line.size() + line.size() / 2);
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(target, start)) != std::string::npos; start = at + target.size()) {
    out.append(line, start, at - start);
    // Back over what is already rebuilt (earlier targets included), forward over the rest.
    bool before = false;
    for (std::size_t k = out.size(); k > 0 && out[k - 1] != ' '; --k)
      if (IsWordClass(out[k - 1])) {
        before = true;
        break;
      }
    bool after = false;
    for (std::size_t k = at + target.size(); k < line.size() && line[k] != ' '; ++k)
      if (IsWordClass(line[k])) {
        after = true;
        break;
      }
    if (before && after) {
      out += kJoin;
      out += placeholder;
      out += kJoin;
    } else {
      out += placeholder;
    }
  }
  out.append(line, start, std::string::npos);
  line.swap(out);
}

void FormatLine(const TDBControl& header, std::string& line) {
  const UseClasses classes;
  const TVersionStd& v = header.VersionStd;
  const std::uint8_t codePage = v.CodePage;
  const std::string placeholder(1, kPadPlaceholder);
  if (codePage == kEnglish) {
    ReplaceAll(line, "\x97", "--");
    ReplaceByte(line, '\x96', '-');
  }
  FormatLineData(line, "-", placeholder);
  if (v.WindowsCharSet != 0) {
    ReplaceByte(line, '\x92', '\'');
    PadAndRestore(line, "\x96", '-');
    PadAndRestore(line, "\x97", '\x97');
  }
  MarkReferenceNumbers(line);
  if (codePage != kGreek && codePage != kHebrew) JoinDigitCapital(line);
  FormatLineData(line, "--", std::string(2, kPadPlaceholder));
  PadAndRestore(line, "-", '-');
  FormatLineData(line, "''", std::string(2, kPadPlaceholder));
  PadAndRestore(line, "'", '\'');
  for (const char* target : {":", ".", "[", "]"}) PadAndRestore(line, target, target[0]);
  ReplaceAll(line, "}]", "} ]");
  if (codePage == kArabic) std::erase(line, '\xFD');
}

void ProcessMixedCaseTokens(std::string& line, std::uint8_t options) {
  if ((options & kOptMixedCase) == 0 || line.size() < 2) return;
  const UseClasses classes;
  std::string out;
  out.reserve(line.size() + 8);
  out += line[0];
  for (std::size_t k = 1; k < line.size(); ++k) {
    const std::uint8_t prior = Class(line[k - 1]);
    const bool smallOrDigit = (prior & (kClassSmall | kClassDigit)) != 0 && (prior & ~(kClassSmall | kClassDigit)) == 0;
    if (smallOrDigit && Class(line[k]) == kClassCapital) out += kJoin;
    out += line[k];
  }
  line.swap(out);
}

void InsertThaiSoftSpaces(const TDBControl& header, std::string& line) {
  if (header.VersionStd.CodePage != kThai) return;
  ReplaceAll(line, "/", std::string(" ") + kSoftSpaceMark + " ");
}

void FormatVariantLine(std::string& line, std::string& pending, std::uint8_t& state) {
  std::string out;
  out.reserve(line.size() + pending.size() + 16);
  std::vector<std::string> group = SplitTokens(pending);
  for (std::string& token : SplitTokens(line)) {
    const bool bar = token == "|";
    if (state == 0 && !bar) {
      out += token;
      out += ' ';
      continue;
    }
    group.push_back(std::move(token));
    if (!bar || ++state < 3) continue;
    // The main reading as written, then every reading behind variant marks.
    int bars = 0;
    for (const std::string& t : group) {
      out += t;
      out += ' ';
      if (t == "|" && ++bars == 2) break;
    }
    for (const std::string& t : group) {
      out += t == "|" ? std::string(kVariantMark) : t;
      out += ' ';
    }
    out += "| ";
    group.clear();
    state = 0;
  }
  pending.clear();
  AppendTokens(pending, group);
  pending = TrimBlanksRight(pending);
  line = TrimBlanks(out);
}
