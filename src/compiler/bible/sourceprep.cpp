#include "compiler/bible/sourceprep.h"

#include <algorithm>

#include "compiler/bible/checkverses.h"
#include "compiler/bible/formatline.h"
#include "engine/versions/dbcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/text/stripper.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/text/callayer.h"
#include "foundation/dlltypes.h"
#include "platform/files.h"
#include "platform/rtfreader.h"

namespace SourcePrep {

namespace {

constexpr std::uint8_t kChinese = 3, kKorean = 10;
constexpr std::uint8_t kOptionDosSource = 32;

}  // namespace

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

bool IsTextModule(const TDBControl& header) { return header.VersionStd.NoteText != 0; }
bool IsNotesModule(const TDBControl& header) {
  return IsTextModule(header) && ModuleCodeToNoteType(header.VersionStd.ModuleCode) == ntNTS;
}
bool Unsplit(const TDBControl& header) {
  return header.VersionStd.CodePage == kChinese || header.VersionStd.CodePage == kKorean;
}

TMarkChars MarkChars(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  const bool text = IsTextModule(header);
  return {!text || v.FootnotesFlag ? '{' : kQuoteStandIn, !text || v.FootnotesFlag ? '}' : kQuoteStandIn,
          !text || v.AlternateFlag ? '|' : kQuoteStandIn};
}

bool IsNoteHeader(const std::string& line, TInt& number) {
  number = 0;
  if (line.size() < 5 || line[0] == ' ' || line[0] == '\x1C' || line[0] == '\xFF') return false;
  if (line == "@@@@@") return true;
  const bool negative = line[0] == '-';
  std::size_t i = negative ? 1 : 0, digits = 0;
  while (i < 5 && line[i] == ' ') ++i;
  for (; i < 5 && IsDigit(line[i]); ++i, ++digits) number = number * 10 + (line[i] - '0');
  while (i < 5 && line[i] == ' ') ++i;
  if (digits == 0 || i != 5) {
    number = 0;
    return false;
  }
  if (negative) number = -number;
  return true;
}

TInt KeyVerse(const TDBControl& header, TInt book, const std::string& key) {
  const std::size_t colon = key.find(':');
  const std::size_t end = key.find(':', colon + 1);
  const std::string chapter = key.substr(0, colon);
  const std::string verse = key.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
  if (!AllDigits(chapter) || !AllDigits(verse) || chapter.size() > 6 || verse.size() > 6) return 0;
  TVerseRef ref;
  ref.Book = book;
  ref.Chapter = std::stoi(chapter);
  ref.Verse = std::stoi(verse);
  const TInt n = RefToVerse(header, ref);
  return n < 0 ? 0 : n;
}

std::string SourceFileName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

TPreparedLine PrepareLine(const TDBControl& header, std::uint8_t options, std::string& line, TVariantCarry& carry) {
  TPreparedLine out;
  const TVersionStd& v = header.VersionStd;
  InsertThaiSoftSpaces(header, line);
  ProcessMixedCaseTokens(line, options);
  if (IsTextModule(header)) {
    std::replace(line.begin(), line.end(), '"', kQuoteStandIn);
    if (IsNoteHeader(line, out.note)) {
      out.starts = out.noteHeader = true;
      line.clear();
    }
    if (IsVerseKeyedTextModule(header)) {
      if (v.AlternateFlag) {
        std::string spaced;
        spaced.reserve(line.size() + 8);
        for (char c : line) {
          if (c == '|')
            spaced += " | ";
          else
            spaced += c;
        }
        line.swap(spaced);
        FormatVariantLine(line, carry.pending, carry.state);
      }
      FormatLine(header, line);
    }
    return out;
  }
  if (line.empty()) {
    out.skip = true;
    return out;
  }
  if (line.find('\x7F') != std::string::npos) out.deleteLine = line;
  if (options & kOptionDosSource)
    for (char& c : line) c = static_cast<char>(gDosToWinMap[static_cast<std::uint8_t>(c)]);
  for (char& c : line) {
    if (c == '"')
      c = kQuoteStandIn;
    else if (c == '\xFF')
      c = '\x7F';
  }
  if (v.AlternateFlag) FormatVariantLine(line, carry.pending, carry.state);
  if (CheckVerse(out.key, line)) {
    out.starts = true;
    out.firstToken = 1;
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) line[colon] = '0';
  }
  FormatLine(header, line);
  return out;
}

std::vector<std::string_view> SplitTokens(const std::string& line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\r' || line[i] == '\n')) ++i;
    const std::size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\r' && line[i] != '\n') ++i;
    if (i > start) out.emplace_back(line.data() + start, i - start);
  }
  return out;
}

void StripToken(std::string_view token, bool unsplit, const TMarkChars& chars, std::string& word,
                std::string& prefix, std::string& suffix) {
  word.assign(token);
  std::replace(word.begin(), word.end(), kQuoteStandIn, '"');
  prefix.clear();
  suffix.clear();
  if (unsplit) return;
  Stripper(word, prefix, suffix, chars.close, chars.open);
  // In a Bible version "#" is punctuation to the Stripper, which puts it in the prefix.
  if (prefix.size() > 2 && prefix.back() == '#' && !word.empty() && IsDigit(word[0])) {
    prefix.pop_back();
    word.insert(word.begin(), '#');
    if (prefix.size() == 2) prefix.clear();
  }
}

bool IsMarkedNumber(const std::string& word) { return word.size() >= 2 && word[0] == '#' && IsDigit(word[1]); }

bool FollowsVerseNumberPattern(int state, const std::string& word, const std::string& prefix,
                               const std::string& suffix) {
  const std::string join = std::string(" +") + kJoinMark;
  switch (state) {
    case 5: return AllDigits(word) && prefix == " -(";
    case 4:
    case 2: return suffix == join;
    case 3: return suffix == " +-" || suffix == " +:";
    case 1: return (AllDigits(word) && suffix == "  )") || (!word.empty() && IsDigit(word[0]));
    default: return true;
  }
}

int TVerseNumberPattern::Advance(const std::string& word, const std::string& prefix, const std::string& suffix,
                                 bool joinNext) {
  if (AllDigits(word) && prefix == " -(" && suffix.empty() && joinNext)
    state = 5;
  else if (state > 0)
    --state;
  if (state < 1 || FollowsVerseNumberPattern(state, word, prefix, suffix)) return 0;
  const int failed = state == 4 ? 5 : state;
  state = 0;
  return failed;
}

bool TVerseNumberPattern::StrongsNumber(const std::string& word, const std::string& prefix) const {
  return state < 1 && AllDigits(word) && prefix.find('#') == std::string::npos;
}

bool SourceIntoCodePage(const std::string& file, int codePage, std::vector<std::string>& lines, std::string& error) {
  error.clear();
  bool high = false;
  for (const std::string& line : lines)
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t at = i;
      char32_t cp = 0;
      if (!plat::NextUtf8(line, i, cp) || i == at) return true;  // not UTF-8: the code page's bytes
      high = high || cp >= 0x80;
    }
  if (!high || !plat::CodePageToUtf8("a", codePage)) return true;  // a code page of its own map
  std::vector<std::string> converted(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string why, character;
    std::string_view text = lines[n];
    if (n == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!TypedTextToCodePage(std::string(text), codePage, converted[n], why, &character)) {
      error = "Character not in the Module's Code Page " + std::to_string(codePage) + " <" +
              TypedCharacterMissing(character, "", codePage) + "> At - File: " + file + "-" + std::to_string(n + 1);
      return false;
    }
  }
  lines.swap(converted);
  return true;
}

bool BookSourceIntoCodePage(const TDBControl& header, std::uint8_t options, const std::string& file,
                            std::vector<std::string>& lines, std::string& error) {
  error.clear();
  if (IsTextModule(header) || (options & kOptionDosSource)) return true;
  return SourceIntoCodePage(file, plat::rtf::CharsetCodePage(header.VersionExt.FontCharSet), lines, error);
}

}  // namespace SourcePrep
