#include "compiler/checkverses.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "compiler/makeversion.h"
#include "compiler/syslog.h"
#include "compiler/systemtools.h"
#include "compiler/toolhooks.h"
#include "engine/engstrings.h"
#include "engine/versification.h"

namespace {

constexpr std::uint8_t kChineseCodePage = 3;
constexpr std::size_t kBar = 14, kQuote = 8, kFootOpen = 10, kFootClose = 11, kParenOpen = 6, kParenClose = 7;

const std::array<char, 16> kBracketChars = {'<', '>', '\x01', '\x02', '[', ']', '(', ')',
                                            '"', '"', '{', '}', '\xAB', '\xBB', '|', '|'};
const std::array<const char*, 16> kBracketNames = {"<", ">", "[[", "]]", "[", "]", "(", ")",
                                                   "\"", "\"", "{", "}", "\xAB", "\xBB", "|", "|"};
constexpr std::array<bool, 8> kVerseLevel = {false, false, true, false, false, true, false, true};

std::string ReplaceAll(std::string text, const std::string& from, char to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), 1, to);
  return text;
}

// The book's standard abbreviation: the built-in one of the versification, else the header's.
std::string StandardAbbreviation(const TDBControl& header, TInt book) {
  const TBuiltInVersification* builtIn = BuiltInVersification(header.VersionStd.ModuleCode);
  if (builtIn != nullptr && book < builtIn->Table->BookCount) return std::string(builtIn->Table->Books[book].BookAbr);
  return header.GetBookAbr(book);
}

// The verse of "c:v" in the book; 0 when chapter or verse is out of range.
TInt KeyToVerse(const TDBControl& header, TInt book, const std::string& key) {
  const std::size_t colon = key.find(':');
  const std::size_t end = key.find(':', colon + 1);
  TVerseRef ref;
  ref.Book = book;
  try {
    ref.Chapter = std::stoi(key.substr(0, colon));
    ref.Verse = std::stoi(key.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
  } catch (const std::exception&) {
    return 0;
  }
  const TInt verse = RefToVerse(header, ref);
  return verse < 0 ? 0 : verse;
}

bool Cancelled() { return gSystemTools != nullptr && gSystemTools->Cancelled; }

}  // namespace

bool CheckVerse(std::string& key, const std::string& line) {
  std::string token = DllMisc::Token(line, 1);
  if (!token.empty() && token.back() == '.') token.pop_back();
  const std::size_t colon = token.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= token.size()) return false;
  for (char c : token)
    if (c != ':' && (c < '0' || c > '9')) return false;
  key = token;
  return true;
}

bool CheckBrackets(const TDBControl& header, TBracketCounters& counters, const std::string& key,
                   const std::string& line, const std::string& position) {
  if (header.VersionStd.CodePage == kChineseCodePage) return false;
  if (key.empty()) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ')' && counters[kFootOpen] == counters[kFootClose] + 1 && i >= 1 &&
          counters[kParenClose] == counters[kParenOpen]) {
        const char label = line[i - 1];
        const bool isLabel = (label >= '1' && label <= '9') || (label >= 'a' && label <= 'i');
        const bool standsAlone = i == 1 || line[i - 2] == ' ' || line[i - 2] == '{';
        if (isLabel && standsAlone) continue;  // a list label such as "1)" inside a footnote
      }
      for (std::size_t k = 0; k < kBracketChars.size(); ++k)
        if (kBracketChars[k] == c) ++counters[k];
    }
    return false;
  }
  bool error = false;
  if (counters[kBar] % 3 != 0) {
    SysLog("~Unmatched | ... | ... | at: " + position, kSysError);
    error = true;
  }
  const auto message = [&position](std::size_t pair) {
    return std::string("~Unmatched Punctuation/Brackets ") + kBracketNames[2 * pair] + "..." +
           kBracketNames[2 * pair + 1] + " Before Chapter: " + position;
  };
  for (std::size_t pair = 0; pair < kVerseLevel.size(); ++pair) {
    if (!kVerseLevel[pair]) continue;
    if (counters[2 * pair] != counters[2 * pair + 1]) {
      SysLog(message(pair), kSysError);
      error = true;
    }
    counters[2 * pair] = counters[2 * pair + 1] = 0;
  }
  if (key.size() >= 2 && key.compare(key.size() - 2, 2, ":1") == 0) {
    if (counters[kQuote] % 2 != 0) counters[kQuote] = counters[kQuote + 1] = 0;
    for (std::size_t pair = 0; pair < kVerseLevel.size(); ++pair)
      if (counters[2 * pair] != counters[2 * pair + 1]) SysLog(message(pair), kSysWarning);
    counters.fill(0);
  }
  return error;
}

bool CheckBook(const TDBControl& header, const std::string& file, TInt bookIndex, TBracketCounters& counters) {
  bool ok = false;
  const std::vector<std::string> lines = ReadTextLines(file, ok);
  if (!ok) {
    SysLog("File Not Found - <" + file + ">", kSysError);
    return false;
  }
  counters.fill(0);
  TInt previous = header.GetBookIndex(bookIndex) - 1;
  const TInt expected = header.GetBookIndex(bookIndex + 1) - header.GetBookIndex(bookIndex);
  const std::string abbreviation = StandardAbbreviation(header, bookIndex);
  std::string position = file + " FirstLine";
  TInt counted = 0;
  bool passed = true;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    compiler::toolHooks().messagePump->Pump();
    if (Cancelled()) return false;
    const std::string line = ReplaceAll(ReplaceAll(lines[n], "[[", '\x01'), "]]", '\x02');
    std::string key;
    if (CheckVerse(key, line)) {
      // An unbalanced verse is an error like a missing one: the book fails.
      if (CheckBrackets(header, counters, key, "", position)) passed = false;
      CheckBrackets(header, counters, "", line, position);
      ++counted;
      position = abbreviation + " " + key;
      TInt verse = KeyToVerse(header, bookIndex, key);
      if (verse == 0) {
        SysLog("~Invalid Verse " + position, kSysError);
        passed = false;
        verse = previous + 1;
      } else if (verse != previous + 1) {
        SysLog("~Missing Before Verse " + position, kSysError);
        passed = false;
      }
      previous = verse;
    } else {
      CheckBrackets(header, counters, "", line, position);
      if (n == 0) {
        SysLog("~Invalid text before first verse in Book " + abbreviation, kSysError);
        passed = false;
      }
    }
  }
  if (CheckBrackets(header, counters, "1:1", "", position)) passed = false;
  if (counted == expected) {
    SysStatus("Correct Verse Count for " + abbreviation);
  } else if (passed) {
    SysLog("~Incorrect Total Verse Count " + abbreviation + " " + std::to_string(expected) + " " +
               std::to_string(counted),
           kSysError);
    passed = false;
  }
  return passed;
}

bool CheckVerses(const TDBControl& header) {
  SysLog("CheckVerses Started", kSysInfo);
  const std::string source = gSystemTools != nullptr ? gSystemTools->SourceDir : std::string();
  TBracketCounters counters{};
  bool passed = true;
  std::string list;
  std::error_code ec;
  if (gSystemTools != nullptr) {
    for (const std::string& folder : {gSystemTools->WorkingDir, gSystemTools->ControlDir})
      if (!folder.empty() && std::filesystem::exists(folder + "books.inp", ec)) {
        list = folder + "books.inp";
        break;
      }
  }
  if (!list.empty()) {
    bool ok = false;
    const std::vector<std::string> files = ReadTextLines(list, ok);
    if (!ok) {
      SysLog("Unable to Open " + list, kSysError);
      passed = false;
    }
    for (std::size_t b = 0; ok && b < files.size() && !Cancelled(); ++b)
      if (!CheckBook(header, files[b], static_cast<TInt>(b), counters)) passed = false;
  } else {
    for (TInt b = 0; b < header.VersionStd.NumberOfBooks && !Cancelled(); ++b)
      if (!CheckBook(header, source + StandardAbbreviation(header, b), b, counters)) passed = false;
  }
  SysLog("CheckVerses Completed", kSysInfo);
  return passed && !Cancelled();
}
