#include "editor/text/reflinks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "editor/autoformat/orphans.h"
#include "editor/editorshell.h"
#include "editor/markup/markup.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/listfiles.h"
#include "engine/data/mds.h"
#include "engine/links/hypertext.h"
#include "engine/notes/notecalls.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr std::array<const char*, 18> kApocryphaAbr = {"1Es", "2Es", "Tob", "Jdt", "Est", "Wis", "Sir", "Bar", "Aza",
                                                       "Sus", "Bel", "Man", "1Ma", "2Ma", "3Ma", "4Ma", "2Ps", "Eccl"};
constexpr std::array<const char*, 18> kApocryphaName = {
    "1Esdras",  "2Esdras", "Tobit",      "Judith",     "Esther",     "Wisdom",     "Sirach",
    "Baruch",   "Azariah", "Susanna",    "Bel",        "Manasses",   "1Maccabees", "2Maccabees",
    "3Maccabees", "4Maccabees", "2Psalm", "Ecclesiasticus"};

constexpr std::size_t kStatusLength = 30000;
constexpr TNoteType kBibleText = 5, kVerseNotes = 4;
constexpr int kHighestChapterOrVerse = 176;
const std::string kLinkStart = R"(\\#)", kBold = R"(\\)";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigits(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }
bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The version's data set made current for the scope (the previous one current again after).
class TVersionScope {
 public:
  explicit TVersionScope(TNotePtr version) {
    try {
      ok_ = SetMdsPtr(kBibleText, version, gDisplayOptions, -75) && gCurrentMds != nullptr;
    } catch (const VrnError&) {
      ok_ = false;
    }
  }
  const TDBControl* Header() const { return ok_ ? gCurrentMds->DBControl.get() : nullptr; }

 private:
  TCurrentDataSetGuard guard_;
  bool ok_ = false;
};

std::uint8_t ClassOf(char c, TNotePtr version) {
  try {
    return IsCharType(c, kBibleText, version);
  } catch (const VrnError&) {
    return std::isupper(static_cast<unsigned char>(c))   ? kClassCapital
           : std::islower(static_cast<unsigned char>(c)) ? kClassSmall
           : IsDigit(c)                                  ? kClassDigit
                                                         : kClassOther;
  }
}

// Leading toggle codes removed one after another.
std::string WithoutLeadingToggles(std::string word) {
  while (word.size() >= 2 && word[0] == '\\' && ToggleIndex(word[1]) >= 0) word.erase(0, 2);
  return word;
}

// The first word of text with ".", ",", ":", ";" and "-" as blanks.
std::string FirstWord(const std::string& text) {
  return Tools::Token(DllMisc::Translate(text, "     ", ".,:;-"), 1);
}

// The note's own book abbreviation and chapter, for a verse note's bare numbers.
struct TNoteContext {
  std::string Book, Chapter;
};

TNoteContext VerseNoteContext(TNoteType noteType, TInt noteNumber) {
  TNoteContext c;
  if (noteType != kVerseNotes || noteNumber <= 0) return c;
  const TInt book = RefBook(kBibleText, gMainVersion, noteNumber);
  const TInt chapter = RefChpr(kBibleText, gMainVersion, noteNumber);
  if (book <= 0) return c;
  TVersionScope scope(gMainVersion);
  if (scope.Header() == nullptr) return c;
  try {
    c.Book = DefaultBookAbbreviation(book - 1);
  } catch (const VrnError&) {
    c.Book.clear();
  }
  if (!c.Book.empty()) c.Chapter = std::to_string(chapter);
  return c;
}

// A link's text with a verse note's bare number completed: "5" becomes "Gen 3:5", "4:2"
// becomes "Gen 4:2".
std::string CompleteBareNumber(const std::string& link, const TNoteContext& note) {
  if (note.Book.empty()) return link;
  std::size_t d = link.find_first_not_of(" \r\n", link[0] == '#' ? 1 : 0);
  if (d == std::string::npos || !IsDigit(link[d])) return link;
  const char after = d + 1 < link.size() ? link[d + 1] : '\\';
  if (!IsDigit(after) && after != ' ' && after != ',' && after != '-' && after != ':' && after != '\\') return link;
  const bool verseOnly = link.find_first_not_of("0123456789,-", d) == std::string::npos;
  return link.substr(0, d) + note.Book + " " + (verseOnly ? note.Chapter + ":" : "") + link.substr(d);
}

// Whether the link's own text ("#...") stands for Bible text or does not parse at all: such a
// link is undone for linking again. The parser reads everything after a "#" as a passage, so
// the other kinds are told by what follows the "#": a command word ("see", "==>", "exec", ...)
// that parses as a note, library, image or program link, or "/" and the name of an installed
// module that is no Bible version.
bool IsBibleOrBrokenLink(const std::string& link, TNoteType noteType, TNotePtr notePtr, TInt noteNumber) {
  const std::string rest = TrimBlanks(link.substr(1));
  const std::string first = Tools::Token(rest, 1);
  try {
    Tht ht;
    if (NoteCmd(Lower(kBibleText, gMainVersion, first)) == 0 && HTGet(rest, ht, noteType, notePtr, noteNumber))
      return ht.NoteType == kBibleText;
    if (first.size() > 1 && first[0] == '/' && gBibleCtl != nullptr && gBibleCtl->FindActiveModule(first.substr(1))) {
      const TNoteType type = gBibleCtl->GetModuleNoteType();
      gBibleCtl->EndAccess();
      if (type != kBibleText) return false;
    }
  } catch (const VrnError&) {
    return true;
  }
  return true;
}

// The old link form: "#", a reference and a closing "|" within 100 characters.
std::string UndoBarLinks(std::string s) {
  if (s.find('#') == std::string::npos || s.find('|') == std::string::npos) return s;
  for (std::size_t bar = s.size(); bar-- > 0;) {
    if (s[bar] != '|') continue;
    const std::size_t low = bar > 100 ? bar - 100 : 0;
    for (std::size_t k = bar; k-- > low;) {
      if (s[k] == '|') break;
      if (s[k] != '#') continue;
      if (bar + 1 < s.size() && s[bar + 1] == ' ')
        s.erase(bar, 1);
      else
        s[bar] = ' ';
      s.erase(k, 1);
      bar = k;  // continue to the left of the removed "#"
      break;
    }
  }
  return s;
}

// ---- HyperTextVerses' scan ----

struct TCandidate {
  std::size_t End = std::string::npos, Start = std::string::npos;
  std::size_t Open = std::string::npos, Close = std::string::npos;
  bool NumberSeen = false, BookSeen = false;
  bool Active() const { return End != std::string::npos; }
  void Clear() { *this = TCandidate(); }
};

class TLinker {
 public:
  TLinker(std::string text, TNotePtr version, TNotePtr apocrypha, const TBookNameReplacements& replacements)
      : w_(std::move(text)), version_(version), apocrypha_(apocrypha), replacements_(replacements) {}

  std::string Run() {
    // Which places lie inside a bold run. The scan goes from the end, and a link changes the
    // text only from its own start on, so what lies before a candidate is still as counted.
    inBold_.assign(w_.size() + 1, 0);
    bool bold = false;
    for (std::size_t i = 0; i < w_.size();) {
      inBold_[i] = bold;
      if (w_[i] != '\\') {
        ++i;
        continue;
      }
      if (i + 1 < w_.size()) inBold_[i + 1] = bold;
      if (i + 1 < w_.size() && w_[i + 1] == '\\') bold = !bold;
      i += 2;
    }
    inBold_[w_.size()] = bold;
    for (std::size_t i = w_.size(); i-- > 0;) Step(i);
    // The position before the first character counts as a blank.
    if (c_.Active()) AtBlank(std::string::npos);
    return w_;
  }

 private:
  bool IsStartFollower(std::size_t i) const {
    if (i + 1 >= w_.size()) return true;
    const char n = w_[i + 1];
    return IsBlankOrLineEnd(n) || std::string_view("!,-.:;?\\").find(n) != std::string_view::npos;
  }

  // The word's type as the candidate counts it: a book name before any number is none.
  std::uint8_t Count(const std::string& word) {
    const std::uint8_t t = WordType(word, version_, apocrypha_, replacements_);
    if (t == kWordNumber || t == kWordRoman) {
      c_.NumberSeen = true;
    } else if (t == kWordBook) {
      if (!c_.NumberSeen) return kWordNone;
      c_.BookSeen = true;
      c_.NumberSeen = false;
    }
    return t;
  }

  // Only the text up to the end of its first word is read: a candidate may span the whole
  // paragraph, and each of its blanks asks for the word after it.
  std::string WordAfter(std::size_t i) const {
    const std::size_t from = i == std::string::npos ? 0 : i + 1;
    const std::size_t end = c_.End + 1;
    const auto separator = [](char c) { return std::string_view(" \r\n.,:;-").find(c) != std::string_view::npos; };
    std::size_t q = from;
    while (q < end && separator(w_[q])) ++q;
    if (q < end && w_[q] == '"') {
      const std::size_t close = w_.find('"', q + 1);
      q = close == std::string::npos || close >= end ? end : close + 1;
    } else {
      while (q < end && !separator(w_[q])) ++q;
    }
    return FirstWord(w_.substr(from, q - from));
  }

  void EndBefore(std::size_t i) {
    c_.Clear();
    if (i == 0) return;
    std::size_t end = i - 1;
    if (w_[i] == '"' && w_[end] == ' ') {
      if (end == 0) return;
      --end;
    }
    c_.End = end;
    c_.Close = i;
  }

  void Step(std::size_t i) {
    const char ch = w_[i];
    if (IsDigit(ch)) {
      if (!c_.Active()) {
        if (!IsStartFollower(i)) return;
        c_.End = i;
      }
      c_.NumberSeen = true;
    } else if (ch == '-' && i + 1 < w_.size() && w_[i + 1] == '-') {
      c_.Clear();
    } else if (ch == '#') {
      c_.Clear();
    } else if (std::string_view("\")>]}").find(ch) != std::string_view::npos) {
      if (c_.BookSeen) {
        Finish();
        if (ch != '"' && ch != '>') EndBefore(i);
      } else {
        EndBefore(i);
      }
    } else if (std::string_view("(<[{").find(ch) != std::string_view::npos) {
      if (!c_.Active()) return;
      if (Count(WordAfter(i)) != kWordNone) {
        c_.Start = i + 1;
        c_.Open = i;
      }
      if (c_.Start != std::string::npos) Finish();
      c_.Clear();
    } else if (IsBlankOrLineEnd(ch) && c_.Active()) {
      AtBlank(i);
    }
  }

  void AtBlank(std::size_t i) {
    if (Count(WordAfter(i)) == kWordNone) {
      if (c_.Start != std::string::npos) Finish();
      c_.Clear();
      return;
    }
    c_.Start = i == std::string::npos ? 0 : i;
    if (i == std::string::npos) {
      Finish();
      c_.Clear();
    }
  }

  void Finish() {
    const TCandidate c = c_;
    c_.Clear();
    if (!c.BookSeen || c.Start == std::string::npos || c.Start < 1 || c.End < c.Start) return;
    std::size_t start = c.Start;
    bool skippedText = false;
    while (start <= c.End && w_[start] != '/' &&
           (ClassOf(w_[start], version_) & (kClassCapital | kClassDigit)) == 0) {
      if (!IsBlankOrLineEnd(w_[start])) skippedText = true;
      ++start;
    }
    if (start > c.End) return;
    const std::string candidate = w_.substr(start, c.End + 1 - start);
    const std::string second = Tools::Token(candidate, 2);
    if (!second.empty() && Tools::Token(candidate, 3).empty() && IsDigits(second)) return;
    const std::string link = FormatPassage(candidate, version_, apocrypha_, replacements_);
    if (link.empty()) return;
    const bool brackets = c.Open != std::string::npos && c.Close != std::string::npos && w_[c.Close] != '"';
    if (brackets) w_[c.Close] = '}';
    std::string written = kBold + link + kBold;
    std::size_t from = start, to = c.End + 1;
    if (inBold_[start]) {
      // The link's delimiters are the bold toggle: inside a bold run the run is closed before
      // the link and opened again after it, and a toggle right at either end is the link's.
      if (to + 1 < w_.size() + 1 && w_.compare(to, 2, kBold) == 0)
        to += 2;
      else
        written += kBold;
      if (start >= 2 && w_.compare(start - 2, 2, kBold) == 0 && !inBold_[start - 2])
        from -= 2;
      else
        written.insert(0, kBold);
    }
    const bool linkBefore = from >= 2 && w_.compare(from - 2, 2, kBold) == 0;
    if (!linkBefore && !skippedText && !IsBlankOrLineEnd(w_[from - 1])) written.insert(0, " ");
    w_.replace(from, to - from, written);
    if (brackets) {
      w_[c.Open] = '{';
      if (c.Open > 0 && w_[c.Open - 1] != ' ') w_.insert(c.Open, " ");
    }
  }

  std::string w_;
  std::vector<std::uint8_t> inBold_;  // by place in the text as it came
  TNotePtr version_, apocrypha_;
  const TBookNameReplacements& replacements_;
  TCandidate c_;
};

}  // namespace

std::string GetApocryphaBookAbr(const std::string& name) {
  std::string n = Tools::FoldLower(TrimBlanks(name));
  if (n.size() <= 2) return {};
  const std::size_t letter = IsDigit(n[0]) ? 1 : 0;
  n[letter] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[letter])));
  std::string found;
  if (n.size() <= 4)
    for (const char* abr : kApocryphaAbr)
      if (n == abr) found = abr;
  if (found.empty())
    for (std::size_t k = 0; k < kApocryphaName.size() && found.empty(); ++k)
      if (std::string_view(kApocryphaName[k]).starts_with(n)) found = kApocryphaAbr[k];
  return found == "Eccl" ? "Sir" : found;
}

TNotePtr GetAssociatedApocrypha() {
  if (gBibleCtl == nullptr) return -1;
  for (const char* name : {"RAPC", "APC"}) {
    if (!gBibleCtl->FindActiveModule(name)) continue;
    const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
    gBibleCtl->EndAccess();
    return ptr;
  }
  return -1;
}

std::string GetAssociatedApocryphaName(TNotePtr apocrypha) {
  std::string abr;
  if (apocrypha >= 0 && gBibleCtl != nullptr && gBibleCtl->FindModuleType(kBibleText, apocrypha)) {
    abr = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
  }
  return abr.empty() ? "/RAPC" : "/" + abr;
}

void LoadBookNameReplacments(TNoteType noteType, TNotePtr notePtr, TBookNameReplacements& replacements) {
  replacements = {};
  const std::string file = GetFileNameForList(noteType, notePtr, "BookName.Lst");
  if (!File_Exists(file)) return;
  TStringList lines;
  if (!LoadFromFile(lines, file, false)) return;
  for (const std::string& line : lines) {
    const std::string name = Tools::Token(line, 1), replacement = Tools::Token(line, 2);
    if (name.empty() || replacement.empty()) continue;
    replacements.Names.push_back(name);
    replacements.Replacements.push_back(replacement);
  }
}

namespace {
struct TBookNameCache {
  int depth = 0;
  bool apocryphaKnown = false;
  TNotePtr apocrypha = -1;
  std::map<std::pair<TNoteType, TNotePtr>, TBookNameReplacements> lists;
};
TBookNameCache& BookNameCache() {
  static TBookNameCache cache;
  return cache;
}
}  // namespace

TBookNameListScope::TBookNameListScope() { ++BookNameCache().depth; }
TBookNameListScope::~TBookNameListScope() {
  if (--BookNameCache().depth == 0) BookNameCache() = {};
}

std::string BookNameReplacments(const std::string& word, const TBookNameReplacements& replacements) {
  for (std::size_t k = 0; k < replacements.Names.size(); ++k)
    if (replacements.Names[k] == word) return replacements.Replacements[k];
  return word;
}

std::string GetBookName(const std::string& previous, const std::string& word, TNotePtr version, bool& joinsPrevious,
                        bool& isApocrypha) {
  joinsPrevious = isApocrypha = false;
  const bool digit = previous.size() == 1 && previous[0] >= '1' && previous[0] <= '9';
  const auto versionBook = [version](const std::string& name) -> std::string {
    if (name.empty()) return {};
    TInt book = -1;
    try {
      book = BookId(kBibleText, version, name);
    } catch (const VrnError&) {
      return {};
    }
    if (book < 0) return {};
    TVersionScope scope(version);
    const TDBControl* header = scope.Header();
    if (header == nullptr || book >= header->BookCount()) return {};
    return header->GetBookAbr(book);
  };
  for (int pass = digit ? 0 : 1; pass < 2; ++pass) {
    const std::string name = pass == 0 ? previous + word : word;
    std::string abr = versionBook(name);
    if (abr.empty()) {
      abr = GetApocryphaBookAbr(name);
      isApocrypha = !abr.empty();
    }
    if (!abr.empty()) {
      joinsPrevious = pass == 0;
      return abr;
    }
  }
  return {};
}

std::uint8_t WordType(const std::string& word, TNotePtr version, TNotePtr, const TBookNameReplacements& replacements) {
  std::string w = WithoutLeadingToggles(word);
  if (w.empty()) return kWordEmpty;
  w = BookNameReplacments(w, replacements);
  if (IsDigits(w)) {
    if (w.size() > 3 || w[0] == '0') return kWordNone;
    const int n = std::stoi(w);
    return n >= 1 && n <= kHighestChapterOrVerse ? kWordNumber : kWordNone;
  }
  if (IsRomanNumeral(w)) return kWordRoman;
  bool joins = false, apocrypha = false;
  return GetBookName("1", w, version, joins, apocrypha).empty() ? kWordNone : kWordBook;
}

std::string FormatPassage(const std::string& text, TNotePtr version, TNotePtr apocrypha,
                          const TBookNameReplacements& replacements) {
  if (text.size() > 1 && text.find_first_not_of("0123456789.") == std::string::npos) return {};
  std::string t = text;
  // "Gen. 3" names the book: its full stop is no verse separator.
  for (std::size_t i = 1; i + 1 < t.size(); ++i)
    if (t[i] == '.' && t[i + 1] == ' ' && (ClassOf(t[i - 1], version) & (kClassCapital | kClassSmall)) != 0) t[i] = ' ';
  const bool colon = t.find(':') != std::string::npos;
  switch (EditorShell::shell().VerseStyle()) {
    case 1:
      if (!colon) std::replace(t.begin(), t.end(), '.', ':');
      break;
    case 2:
      if (!colon) t = DllMisc::Translate(TrimBlanks(t), ",:", ".,");
      break;
    default: std::replace(t.begin(), t.end(), '.', ':'); break;
  }
  TVersionScope scope(version);
  t = DllMisc::Translate(t, ",-; -", "&_.#\x96");
  t = ReplaceString(t, ":", " : ");

  // The words in one pass (a double-quoted run is one), as Token would give them one by one.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < t.size();) {
    if (t[i] == ' ' || t[i] == '\r' || t[i] == '\n') {
      ++i;
      continue;
    }
    std::size_t from = i, size;
    if (t[i] == '"') {
      from = i + 1;
      const std::size_t close = t.find('"', from);
      size = (close == std::string::npos ? t.size() : close) - from;
      i = close == std::string::npos ? t.size() : close + 1;
    } else {
      while (i < t.size() && t[i] != ' ' && t[i] != '\r' && t[i] != '\n') ++i;
      size = i - from;
    }
    if (size == 0) break;  // an empty quoted run ends the words, as an empty token does
    words.push_back(BookNameReplacments(t.substr(from, size), replacements));
  }
  std::string ref;
  bool bookFound = false, numberFound = false, apocryphaNamed = false;
  const auto add = [&ref](const std::string& w) {
    // A verse separator and the number after it stay together: "3:16".
    if (w == ":" || (!ref.empty() && ref.back() == ':'))
      ref += w;
    else
      ref += " " + w;
  };
  std::string previous;
  for (std::size_t k = 0; k < words.size(); ++k) {
    std::string w = words[k];
    if (w == "p" || w == "Ep") return {};
    if (k == 0 && IsDigits(w) && w.size() >= 2) return {};
    if (k > 0 && IsDigits(Tools::Token(DllMisc::Translate(w, "  ", ",:"), 1))) numberFound = true;
    if (w == "I" || w == "II" || w == "III") w = std::to_string(w.size());
    switch (WordType(w, version, apocrypha, replacements)) {
      case kWordNumber:
        if (std::stoi(WithoutLeadingToggles(BookNameReplacments(WithoutLeadingToggles(w), replacements))) >
            kHighestChapterOrVerse)
          return {};
        add(w);
        numberFound = true;
        break;
      case kWordRoman:
        add(RomanNumeralsToArabic(w));
        if (k + 1 >= words.size() || words[k + 1] != ":") ref += ":";
        numberFound = true;
        break;
      case kWordBook: {
        bool joins = false, isApocrypha = false;
        const std::string abr = GetBookName(previous, w, version, joins, isApocrypha);
        if (abr.empty()) {
          add(w);
          break;
        }
        bookFound = true;
        if (joins && !ref.empty()) ref.pop_back();
        if (isApocrypha && !apocryphaNamed) {
          ref += " " + GetAssociatedApocryphaName(apocrypha);
          apocryphaNamed = true;
        }
        ref += " " + abr;
        break;
      }
      default: add(w); break;
    }
    previous = w;
  }
  ref = ReplaceString(ref, ", ", ",");
  for (const char* dash : {"--", "- ", " -"}) ref = ReplaceString(ref, dash, "-");
  if (!ref.empty() && ref.back() == ':') ref.pop_back();
  if (!ref.empty() && ref.back() == ',') ref.pop_back();
  ref = TrimBlanks(ref);
  if (Tools::Token(ref, 2).empty() || !bookFound || !numberFound) return {};
  Tht ht;
  bool resolves = false;
  try {
    resolves = HTGet("#" + ref, ht, kBibleText, version, 0);
  } catch (const VrnError&) {
    resolves = false;
  }
  if (!resolves && ref.find("???") == std::string::npos) ref += "???";
  return "#" + DeleteSpaces(ref);
}

std::string UnformatReferences(const std::string& text, TNotePtr apocrypha, TNoteType noteType, TNotePtr notePtr,
                               TInt noteNumber) {
  const TNoteContext note = VerseNoteContext(noteType, noteNumber);
  std::string s = ReplaceString(ReplaceString(text, GetAssociatedApocryphaName(apocrypha), ""), "/APC", "");
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s.compare(i, kLinkStart.size(), kLinkStart) != 0) {
      // A code is two characters: "\\" followed by "#" inside "\\\\#" is no link start.
      const std::size_t n = s[i] == '\\' && i + 1 < s.size() ? 2 : 1;
      out.append(s, i, n);
      i += n;
      continue;
    }
    const std::size_t from = i + kBold.size();  // the "#"
    std::size_t close = from;
    while (close < s.size() && s.compare(close, kBold.size(), kBold) != 0) close += s[close] == '\\' ? 2 : 1;
    const std::string link = s.substr(from, std::min(close, s.size()) - from);
    if (IsBibleOrBrokenLink(link, noteType, notePtr, noteNumber)) {
      std::string plain = CompleteBareNumber(link.substr(1), note);
      // The blank a removed Apocrypha name leaves ("#/RAPC 1Es" gives "# 1Es") is no text.
      const std::size_t text = plain.find_first_not_of(' ');
      if (out.empty() || out.back() == ' ') plain.erase(0, text == std::string::npos ? plain.size() : text);
      out += plain;
    } else {
      out.append(s, i, std::min(close + kBold.size(), s.size()) - i);
    }
    i = std::min(close + kBold.size(), s.size());
  }
  return UndoBarLinks(out);
}

std::string HyperTextVerses(const std::string& text, TNotePtr version, TNoteType noteType, TNotePtr notePtr,
                            TInt noteNumber) {
  if (text.size() > kStatusLength) EditorShell::shell().StatusText("Hypertext Verses ");
  TBookNameCache& cache = BookNameCache();
  TNotePtr apocrypha = -1;
  TBookNameReplacements loaded;
  const TBookNameReplacements* list = &loaded;
  if (cache.depth > 0) {
    if (!cache.apocryphaKnown) cache.apocrypha = GetAssociatedApocrypha(), cache.apocryphaKnown = true;
    apocrypha = cache.apocrypha;
    const auto key = std::make_pair(noteType, notePtr);
    auto it = cache.lists.find(key);
    if (it == cache.lists.end()) {
      LoadBookNameReplacments(noteType, notePtr, loaded);
      it = cache.lists.emplace(key, std::move(loaded)).first;
    }
    list = &it->second;
  } else {
    apocrypha = GetAssociatedApocrypha();
    LoadBookNameReplacments(noteType, notePtr, loaded);
  }
  const TBookNameReplacements& replacements = *list;
  const std::string guard = "~~~ ";
  std::string s = TLinker(guard + UnformatReferences(text, apocrypha, noteType, notePtr, noteNumber), version,
                          apocrypha, replacements)
                      .Run();
  s = FormatOrphans(FormatFootnotes(FormatOrphans(s)));
  if (s.starts_with(guard))
    s.erase(0, guard.size());
  else if (s.starts_with("~~~"))
    s.erase(0, 3);
  return s;
}
