#include "editor/autoformat/orphans.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "editor/editorshell.h"
#include "editor/markup/markup.h"
#include "foundation/common.h"

namespace {

struct TPair {
  std::string_view Old, New;
};

using namespace std::string_view_literals;

// Applied in this order; a pair's output may feed a later pair. Two bytes 0x01 keep "!!" (an
// exempt word) from the " !" pair. The Windows pairs of 0xD0 to 0xD5 and 0xA5 are left out:
// in module code pages those bytes are letters (N and O with accents, Cyrillic).
constexpr std::array kOrphanPairs{
    TPair{"!.", "!"},       TPair{"?.", "?"},       TPair{";.", ";"},        TPair{";,", ";"},
    TPair{" ,", ","},       TPair{" .", "."},       TPair{" ?", "?"},        TPair{" ;", ";"},
    TPair{" :", ":"},       TPair{"!!", "\x01\x01"}, TPair{" !", "!"},        TPair{"\x01\x01", "!!"},
    TPair{"( ", "("},       TPair{" )", ")"},       TPair{"{ ", "{"},        TPair{" }", "}"},
    TPair{" -- ", "--"},    TPair{" --", "--"},     TPair{"-- ", "--"},      TPair{R"(\@--\@)", "--"},
    TPair{R"(\@-\@)", "-"}, TPair{R"(\@.\@)", "."}, TPair{R"(\@,\@)", ","},  TPair{R"(\@.\@)", "."},
    TPair{"\", ", ",\" "},  TPair{"\". ", ".\" "},  TPair{"\"? ", "?\" "},   TPair{"\"! ", "!\" "},
    TPair{"\": ", ":\" "},  TPair{"\"; ", ";\" "},  TPair{"!.", "!"},        TPair{"?.", "?"},
    TPair{";.", ";"},       TPair{"# ", "#"},       TPair{"}-", "} -"},      TPair{"`s", "'s"},
    TPair{" AE", " Ae"},    TPair{"....", "..."},   TPair{"....", "..."},    TPair{"... ", "..."},
    TPair{R"(\\0 )", R"(\\O )"}, TPair{"\"\"", "'"}, TPair{"\x85", "..."},   TPair{"\x91", "`"},
    TPair{"\x92", "'"},     TPair{"\x93", "``"},    TPair{"\x94", "''"},     TPair{"\x96", "-"},
    TPair{"\x97", "--"},    TPair{R"( \\])", R"(\\])"}, TPair{",,", ","},    TPair{"I.", "I"},
    TPair{"V.", "V"},       TPair{"X.", "X"},       TPair{"\xAB ", "\xAB"},  TPair{" \xBB", "\xBB"},
    TPair{" `'", " ``"},    TPair{"\",", ",\""},    TPair{"\xAD", ""},       TPair{"...", "..."},
    TPair{"(#", "("},       TPair{" {} ", ""},      TPair{R"(\\#/ )", R"(\\#/)"}, TPair{"A. V ", "A. V. "},
};

constexpr std::size_t kStatusLength = 30000;

// The pairs a text whose marks are kept leaves out: each moves a mark across a quote, drops,
// adds or changes a mark, glues a word to a dash on one side, or changes a letter.
constexpr std::array kMarkPairs{
    "!."sv, "?."sv, ";."sv, ";,"sv, " --"sv, "-- "sv, "\", "sv, "\". "sv, "\"? "sv, "\"! "sv, "\": "sv, "\"; "sv,
    "`s"sv, " AE"sv, "...."sv, "\"\""sv, ",,"sv, "I."sv, "V."sv, "X."sv, "\","sv, "(#"sv, "A. V "sv,
};

bool KeepsMarks(std::string_view old) {
  return std::find(kMarkPairs.begin(), kMarkPairs.end(), old) != kMarkPairs.end();
}

thread_local bool gKeepMarks = false;

// The full stop after a Roman numeral ending in the letter ("II.", "XIV.") goes; one after a
// word that merely ends in it ("INDEX.", "Fix.") is the sentence's and stays.
std::string DropRomanNumeralStops(const std::string& text, char letter) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' && i > 0 && text[i - 1] == letter) {
      std::size_t start = i - 1;
      while (start > 0 && std::string_view("IVXLCDM").find(text[start - 1]) != std::string_view::npos) --start;
      const bool numeral = start == 0 || !std::isalnum(static_cast<unsigned char>(text[start - 1]));
      if (numeral) continue;
    }
    out += text[i];
  }
  return out;
}

// The "}" at close ends a group of one to three lower-case letters or digits.
bool ClosesFootnoteMark(const std::string& s, std::size_t close) {
  for (std::size_t n = 1; n <= 3 && n < close + 1; ++n) {
    const char c = s[close - n];
    if (c == '{') return n > 1;
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return close >= 4 && s[close - 4] == '{';
}

}  // namespace

TKeepMarksScope::TKeepMarksScope() : was_(gKeepMarks) { gKeepMarks = true; }
TKeepMarksScope::~TKeepMarksScope() { gKeepMarks = was_; }

std::string FormatZeros(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    if (out[i] != '0' || out[i - 1] != ' ' || out[i + 1] != ' ') continue;
    if (i >= 4 && out.compare(i - 4, 3, "$$$") == 0) continue;
    out[i] = 'O';
  }
  return out;
}

std::string FormatOrphans(const std::string& text) {
  if (text.size() > kStatusLength) EditorShell::shell().StatusText("Formatting Orphans");
  std::string out = ReplaceString(FormatZeros(text), "...", "\x02\x02\x02");
  for (const TPair& p : kOrphanPairs) {
    if (out.find(p.Old) == std::string::npos) continue;
    if (gKeepMarks && KeepsMarks(p.Old)) continue;
    if (p.Old == "I."sv || p.Old == "V."sv || p.Old == "X."sv)
      out = DropRomanNumeralStops(out, p.Old[0]);
    else
      out = ReplaceString(out, std::string(p.Old), std::string(p.New));
  }
  out = ReplaceString(out, "\x02\x02\x02", "...");
  if (out.find("({") != std::string::npos && out.find("})") != std::string::npos)
    out = ReplaceString(ReplaceString(out, "({", "{"), "})", "}");
  for (int t = 0; t < static_cast<int>(kToggleCodes.size()); ++t) {
    const std::string code = ToggleCode(t);
    out = ReplaceString(out, " " + code + " ", " " + code);
    if (out.size() >= code.size() + 1 && out.compare(out.size() - code.size() - 1, std::string::npos, " " + code) == 0)
      out.erase(out.size() - code.size() - 1, 1);
  }
  return out;
}

std::string FormatFootnotes(const std::string& text) {
  if (text.size() > kStatusLength) EditorShell::shell().StatusText("Format Footnotes");
  std::string s = ReplaceString(ReplaceString(text, "}-", "} -"), "},-", "}, -");
  std::string mark;  // held from its "}" until the scan reaches the group's "{"
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == '}' && mark.empty()) {
      // Only a footnote mark's group ("{a}", "{12}") takes what follows it; a link's or a
      // note's group keeps the punctuation written after it.
      if (!ClosesFootnoteMark(s, i)) continue;
      std::size_t end = i + 1;
      while (end < s.size() && s[end] != '\r' && s[end] != '\n' && s[end] != ' ') ++end;
      if (end > i + 1) {
        mark = s.substr(i + 1, end - i - 1);
        s.erase(i + 1, mark.size());
      }
    } else if (s[i] == '{' && !mark.empty()) {
      std::size_t j = i;
      while (j > 0 && (s[j - 1] == ' ' || s[j - 1] == '\r' || s[j - 1] == '\n')) --j;
      if (j == 0) continue;  // no word in front: the mark goes to the very front below
      if (j < mark.size() || s.compare(j - mark.size(), mark.size(), mark) != 0) s.insert(j, mark);
      mark.clear();
    }
  }
  if (!mark.empty()) s.insert(0, mark);
  return s;
}
