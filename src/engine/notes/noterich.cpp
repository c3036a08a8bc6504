#include "engine/notes/noterich.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/enginestate.h"
#include "engine/links/htcommon.h"
#include "engine/text/markup.h"
#include "engine/notes/notetext.h"
#include "foundation/common.h"
#include "foundation/text/vb.h"
#include "platform/hooks.h"

namespace {

constexpr char kBackslash = '\x01';  // the converter's own control words until finished
constexpr char kBracket = '\x02';    // a stray "]" kept from the markup table
constexpr char kUnicode = '\x05';    // the table conversion's "\u" escapes
const std::string kPar = std::string(1, kBackslash) + "par ";
const std::string kZero = std::string(1, kBackslash) + "fi0" + kBackslash + "li0 ";
constexpr int kTwips = 80;

TNoteRichHooks gHooks;

std::string Word(char c, const char* name) { return std::string(1, c) + name; }

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }
// The trims here are the white-space ones (blanks, tabs, CRs, LFs), never VBTrim: control bytes
// are the table conversion's placeholders and must survive.

// The first blank-separated word; double quotes are ordinary characters.
std::string FirstWord(const std::string& line) {
  const std::string t = TrimWhiteLeft(line);
  const std::size_t end = t.find(' ');
  return end == std::string::npos ? TrimWhiteRight(t) : t.substr(0, end);
}

// Blanks after the format's leading blank.
int LeadingSpaces(const std::string& line) {
  if (line.size() < 2) return 0;
  int n = 0;
  while (static_cast<std::size_t>(n + 1) < line.size() && line[static_cast<std::size_t>(n + 1)] == ' ') ++n;
  return n;
}

bool IsBraced(const std::string& w) { return StartsWith(w, "{") && EndsWith(w, "}"); }

bool Holds(const TVerseStringList& lines, std::string_view what) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].find(what) != std::string::npos) return true;
  return false;
}

bool IsBlockQuote(const TVerseStringList& list, int index) {
  if (index > 0) {
    const std::string prev = TrimWhite(list[index - 1]);
    if (prev != "''" && prev != "\x94") return false;
  }
  std::string line = list[index];
  return IsBlockQuoteParagraph(line);
}

void DropPlaceholders(std::string& s) {
  s.erase(std::remove_if(s.begin(), s.end(),
                         [](char c) { return c == kBackslash || c == kBracket || c == kUnicode || c == kBoldRunKey; }),
          s.end());
}

bool AllowedWord(std::string_view name) {
  static constexpr std::array<std::string_view, 11> kWords = {"par", "li", "fi", "u", "page", "f",
                                                               "fs",  "b",  "i",  "ul", "cf"};
  return std::find(kWords.begin(), kWords.end(), name) != kWords.end();
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps the fragment inside the subset: other control words lose their meaning (the
// backslash is escaped), other control symbols are removed, braces are escaped.
std::string ToSubset(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool afterWord = false;  // the output ends in a control word: a letter or digit would join it
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '}') {
      out += '\\';
      out += c;
      afterWord = false;
      continue;
    }
    if (c != '\\') {
      out += c;
      afterWord = false;
      continue;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      out += c;
      out += next;
      ++i;
      afterWord = false;
      continue;
    }
    if (!IsLetter(next)) {
      if (next != '\0') ++i;  // a control symbol: gone with its character
      if (afterWord) out += ' ';
      afterWord = false;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && IsLetter(text[j])) ++j;
    std::size_t k = j;
    if (k < text.size() && text[k] == '-') ++k;
    const std::size_t digits = k;
    while (k < text.size() && IsDigit(text[k])) ++k;
    if (k == digits) k = j;  // a lone "-" is text
    const std::string name = text.substr(i + 1, j - i - 1);
    const bool allowed = AllowedWord(name) && (name != "u" || k > j);
    if (!allowed) {
      out += "\\\\" + name;  // the word becomes text
      afterWord = false;
      i = j - 1;
      continue;
    }
    out += text.substr(i, k - i);
    afterWord = true;
    i = k - 1;
  }
  return out;
}

struct Converter {
  TNoteType noteType;
  TNotePtr notePtr;
  int callerMode;
  TVerseStringList result;
  std::string para;
  TVerseListArray paraVerses{0};

  void Finish() {
    if (para.empty()) return;
    NoteFmt(para);
    std::replace(para.begin(), para.end(), kBackslash, '\\');
    result.Add(para, paraVerses[0] > 0 ? paraVerses : TVerseListArray{});
    para.clear();
    paraVerses = {0};
  }
  void Register(bool poetry) {
    if (gHooks.HTStrings) gHooks.HTStrings(noteType, notePtr, poetry);
  }
};

const std::string kPair = "\\\\";
const std::string kBreakWord = "\\break";

// The places of the "\\" toggles as the markup table finds them: left to right without
// overlap, never inside a "\break" word that no backslash precedes.
std::vector<std::size_t> PairToggles(const std::string& text) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, kBreakWord.size(), kBreakWord) == 0 && (i == 0 || text[i - 1] != '\\')) {
      i += kBreakWord.size();
    } else if (text.compare(i, kPair.size(), kPair) == 0) {
      at.push_back(i);
      i += kPair.size();
    } else {
      ++i;
    }
  }
  return at;
}

// "\\" runs that read as no link are bold text: their toggles become the bold key, which the
// display shows bold where it shows "\\" in link colour. Runs that touch (one closed where the
// next opens, "\\\\") make one stretch, and a stretch holding bold text is bold as a whole: a
// link written inside bold text (the bold closed right before it and opened again right after
// it, as the editor links a reference) keeps its delimiters and stays bold.
void MarkBoldRuns(std::string& text) {
  const std::vector<std::size_t> toggles = PairToggles(text);
  if (toggles.empty()) return;
  struct Run {
    std::size_t from, to;  // the text between the toggles
    bool closed, link;
  };
  std::vector<Run> runs;
  for (std::size_t k = 0; k < toggles.size(); k += 2) {
    const bool closed = k + 1 < toggles.size();
    const std::size_t from = toggles[k] + kPair.size(), to = closed ? toggles[k + 1] : text.size();
    runs.push_back({from, to, closed, ReadsAsLink(text.substr(from, to - from))});
  }
  const std::string bold(1, kBoldRunKey);
  std::string out = text.substr(0, toggles[0]);
  for (std::size_t a = 0; a < runs.size();) {
    std::size_t b = a + 1;
    while (b < runs.size() && runs[b - 1].closed && runs[b - 1].to + kPair.size() == runs[b].from - kPair.size())
      ++b;
    bool boldStretch = false;
    for (std::size_t k = a; k < b; ++k) boldStretch = boldStretch || !runs[k].link;
    if (boldStretch) out += bold;
    for (std::size_t k = a; k < b; ++k) {
      const Run& r = runs[k];
      const bool delimited = r.link || !boldStretch;
      if (delimited) out += kPair;
      out.append(text, r.from, r.to - r.from);
      if (delimited && r.closed) out += kPair;
    }
    const Run& last = runs[b - 1];
    if (last.closed) {
      if (boldStretch) out += bold;
      const std::size_t after = last.to + kPair.size();
      const std::size_t next = b < runs.size() ? runs[b].from - kPair.size() : text.size();
      out.append(text, after, next - after);
    }
    a = b;
  }
  text = std::move(out);
}

std::string Twips(const char* name, int value) { return Word(kBackslash, name) + std::to_string(value * kTwips); }

}  // namespace

bool IsBlockQuoteParagraph(std::string& line) {
  const std::string w = FirstWord(line);
  const std::size_t accents = w.find("``");
  if (accents == std::string::npos && w.find('\x93') == std::string::npos) return false;
  if (accents != std::string::npos && accents > 0) {
    const std::size_t at = line.find(w);
    line.erase(at + accents, 2);
    line.insert(at, 1, '\x93');
  }
  return true;
}


TNoteRichHooks& NoteRichHooks() { return gHooks; }
void ResetNoteRichHooks() { gHooks = TNoteRichHooks{}; }

void NoteFmt(std::string& text) {
  const TReplacements* boldRow = HTRowInForce(std::string(1, kBoldRunKey));
  const TReplacements* pairRow = HTRowInForce(kPair);
  if (boldRow != nullptr && pairRow != nullptr && boldRow->Mask == pairRow->Mask) {
    text.erase(std::remove(text.begin(), text.end(), kBoldRunKey), text.end());
    MarkBoldRuns(text);
  }
  int open = 0;
  for (char& c : text) {
    if (c == '[') {
      ++open;
    } else if (c == ']') {
      if (--open != 0) {
        c = kBracket;
        open = 0;
      }
    }
  }
  std::string out;
  HTStr(text, out);
  std::replace(out.begin(), out.end(), kBracket, ']');
  text = std::move(out);
}

void NoteInsertFormatCodes(TVerseStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    DropPlaceholders(lines[i]);
    lines[i] = "||" + lines[i] + "||";
    NoteFmt(lines[i]);
  }
}

bool NoteHangingIndentCheck(const std::string& word) {
  static constexpr std::array<std::string_view, 12> kRoman = {"I.",   "II.", "III.", "IV.", "V.",  "VI.",
                                                              "VII.", "VIII.", "IX.", "X.", "XI.", "XII."};
  if (word.size() < 2 || (word.back() != ')' && word.back() != '.')) return false;
  if (std::find(kRoman.begin(), kRoman.end(), word) != kRoman.end()) return true;
  const std::string body = word.substr(0, word.size() - 1);
  std::size_t i = 0;
  while (i < body.size() && IsDigit(body[i])) ++i;
  if (i == body.size()) return word.size() < 4;  // digits only: 1) and 12. but not 1999.
  bool letter = true;  // after the digits: letter, digit, letter ...
  for (; i < body.size(); ++i, letter = !letter) {
    const char c = body[i];
    if (letter ? !(c >= 'a' && c <= 'z') : !IsDigit(c)) return false;
  }
  return true;
}

TNoteIndent NoteFormatType(const TVerseStringList& lines, int k, int& level, int& amount) {
  int e = LeadingSpaces(lines[k]);
  int c = k + 1 < lines.Count() ? LeadingSpaces(lines[k + 1]) : e;
  if (std::abs(e - c) < 2) e = c = std::min(e, c);
  if (e > 10) c = e;
  if (c == e) {
    level = e;
    amount = 0;
    return TNoteIndent::Flush;
  }
  if (e < c) {
    level = e;
    amount = c - e;
    return TNoteIndent::Hanging;
  }
  level = c;
  amount = e - c;
  return TNoteIndent::FirstLine;
}

bool FormatDeleteFootNoteIndexEntries(TVerseStringList& lines) {
  const auto unindented = [&lines] {
    for (int i = 0; i < lines.Count(); ++i)
      if (!lines[i].empty() && lines[i][0] != ' ') return true;
    return false;
  };
  if (!Holds(lines, "&&&")) return unindented();
  bool inBlock = false;
  for (int i = 0; i < lines.Count();) {
    lines[i] = TrimWhiteRight(lines[i]);
    const std::string w = FirstWord(lines[i]);
    if (lines[i].empty() || StartsWith(w, "\\")) inBlock = false;
    else if (w == "&&&") inBlock = true;
    if (inBlock) {
      lines.Delete(i);
    } else {
      ++i;
    }
  }
  return unindented();
}

void FormatTemporaryPoetryMode(TVerseStringList& lines) {
  if (Holds(lines, "\\=") || Holds(lines, "\\-") || Holds(lines, "\\page")) return;
  lines.Add("");
  for (int i = 0; i < lines.Count() - 2; ++i) {
    if (!TrimWhite(lines[i]).empty() || NoteHangingIndentCheck(FirstWord(lines[i + 1]))) continue;
    int end = i;
    for (int j = i + 1; j < lines.Count(); ++j) {
      if (LeadingSpaces(lines[j]) >= 8) continue;
      if (TrimWhite(lines[j]).empty()) {
        end = j;
        continue;
      }
      if (j - end > 2) {
        lines.Insert(j, "");
        end = j;
      }
      break;
    }
    if (end - i > 2) {
      lines[i] = " \\=";
      lines[end] = " \\+";
      i = end;
    }
  }
}

void FormatCombineCrossReferences(TVerseStringList& lines) {
  if (!Holds(lines, " #")) return;
  const auto hashAt = [](const std::string& s) -> int {  // 1-based position of a leading "#", 0 when none
    const std::size_t p = s.find_first_not_of(' ');
    return p != std::string::npos && s[p] == '#' ? static_cast<int>(p) + 1 : 0;
  };
  for (int i = lines.Count() - 1; i >= 1; --i) {
    if (hashAt(lines[i]) == 0) continue;
    const std::string& prev = lines[i - 1];
    const int d = hashAt(prev);
    if (d == 0 || prev.find('*') != std::string::npos) continue;
    const std::string later = static_cast<std::size_t>(d) < lines[i].size() ? lines[i].substr(static_cast<std::size_t>(d)) : "";
    TVerseListArray verses = lines.Object(i - 1);
    if (lines.HasObject(i)) ConcatenateVerseList(verses.empty() ? verses = {0} : verses, lines.Object(i));
    lines[i - 1] = std::string(static_cast<std::size_t>(std::max(0, 9 - d)), ' ') + prev + " " + later;
    lines.SetObject(i - 1, verses);
    lines.Delete(i);
  }
}

bool IsParagraph(const TVerseStringList& list, int place, int index, std::uint8_t& state, std::uint8_t flag,
                 int rightMargin) {
  if (index < 0 || index >= list.Count()) return true;
  const std::string& line = list[index];
  const std::string w = FirstWord(line);
  const bool lastLine = index == list.Count() - 1;
  if (place <= 1) {
    bool answer = lastLine && state != 0 && static_cast<int>(line.size()) < rightMargin;
    if (w == "\\-") {
      state = 4;
    } else if (StartsWith(w, "\\&")) {
      state = 2;
      return true;
    } else if (w == "\\=") {
      state = 1;
    } else if (IsBraced(w)) {
      state = 0;
    }
    return answer || state == 0 || state == 1 || state == 4;
  }
  if (w.size() >= 3 && IsBraced(w)) {
    state = 0;
    return true;
  }
  if (list.Empty() || list[0].find("$Index") != std::string::npos || list[0].find("$Library") != std::string::npos)
    return true;
  if (StartsWith(w, "#")) {
    state = 5;
    return true;
  }
  if (state == 5) {
    state = 2;
    return true;
  }
  if (TrimWhiteRight(line).empty()) {
    if (state == 0 || state == 3) state = 2;
    return lastLine || state == 2;
  }
  if (w == "&&&") return true;
  if (IsBlockQuote(list, index)) {
    state = 3;
    return true;
  }
  const std::string prev = index > 0 ? list[index - 1] : std::string();
  if (IsBraced(w) && (index == 0 || TrimWhiteRight(prev).empty() || flag == 0 || FirstWord(prev) == "\\+" || state == 0)) {
    state = 0;
    return true;
  }
  if (w == "\\-") return state = 4, true;
  if (w == "\\+" || StartsWith(w, "\\&") || w == "\\break" || w == "++++") return state = 2, true;
  if (w == "\\=") return state = 1, true;
  if (state == 1 || state == 4) return true;
  if (state == 2) {
    if (NoteHangingIndentCheck(w)) return true;
    if (place == 2) return false;
    return index > 0 && (TrimWhiteRight(prev).empty() || LeadingSpaces(prev) - LeadingSpaces(line) > 2);
  }
  return false;
}

void NoteConvertToRTF(TVerseStringList& lines, int mode, TNoteType noteType, TNotePtr notePtr) {
  // Only the converter's own placeholders may become control words.
  for (int i = 0; i < lines.Count(); ++i) DropPlaceholders(lines[i]);
  FormatDeleteExtraneousBlankLines(lines);
  const bool unindented = FormatDeleteFootNoteIndexEntries(lines);
  FormatTemporaryPoetryMode(lines);
  FormatCombineCrossReferences(lines);
  FormatDeleteExtraneousBlankLines(lines);
  if (gHooks.ConvertTableToRTFUnicode) gHooks.ConvertTableToRTFUnicode(lines);
  if (mode == 0 && (lines.Empty() || lines[0].find("\\=") == std::string::npos)) lines.Insert(0, " \\=");
  if (unindented)
    for (int i = 0; i < lines.Count(); ++i) lines[i].insert(lines[i].begin(), ' ');

  enum class Mode { Prose, Hanging, Kept } current = mode == 1 ? Mode::Prose : Mode::Hanging;
  Converter cv{noteType, notePtr, mode, {}, {}, {0}};
  const int count = lines.Count();
  const bool progress = count > 1000;
  if (progress) plat::hooks().progress->Begin(18, "");

  bool kept = false, proseParagraph = false, braced = false, startNext = true, lastHash = false;
  int level = 0, h = 0, prevSpaces = 0, paragraphs = 0, paragraphLines = 0;
  for (int k = 0; k < count; ++k) {
    if (progress && k > 0 && k % 1000 == 0) plat::hooks().progress->Status(std::to_string(k) + "/" + std::to_string(count));
    std::string line = lines[k];
    const int spaces = LeadingSpaces(line);
    const std::string w = FirstWord(line);
    const bool hash = StartsWith(w, "#");
    const auto joinVerses = [&] {
      if (lines.HasObject(k)) ConcatenateVerseList(cv.paraVerses, lines.Object(k));
      lines.SetObject(k, {});
    };

    if (TrimWhite(line).empty()) {
      cv.Finish();
      cv.para = kPar;
      level = 1;
      h = 0;
      braced = false;
      startNext = true;
    } else if (w == "\\-") {
      cv.Finish();
      level = 1;
      if (!kept) {
        cv.Register(true);
        HTSelect(static_cast<std::uint16_t>((gReps.Mask | 0x200) & ~0x100));
      }
      kept = true;
      current = Mode::Kept;
      cv.para = (k > 0 ? kPar : "") + "\\-" + kZero;
      startNext = true;
    } else if (w == "\\+" || w == "\\=") {
      cv.Finish();
      if (kept) cv.Register(false);
      kept = false;
      HTSelect(static_cast<std::uint16_t>((gReps.Mask | 0x100) & ~0x200));
      if (w == "\\+") {
        proseParagraph = true;
        current = mode == 1 ? Mode::Prose : Mode::Kept;
        cv.para = kPar + "\\+" + kZero;
      } else {
        current = Mode::Hanging;
        level = 1;
        cv.para = (k > 0 ? kPar : "") + "\\+" + kZero;
      }
      startNext = true;
    } else if (current == Mode::Kept) {
      line.erase(0, 1);
      if (!(k == 0 || (k == 1 && mode != 0))) line = kPar + line;
      cv.para += line;
      startNext = false;
    } else if (current == Mode::Hanging) {
      std::string text = Twips("li", level + spaces + 4) + " " + Word(kBackslash, "fi") + "-320 " + TrimWhite(line);
      if (k >= 2) text = kPar + text;
      cv.para += text;
      startNext = false;
    } else {
      bool newParagraph = k == 0;
      bool decided = false;
      if (StartsWith(w, "+++") || StartsWith(w, "---")) {
        line += Word(kBackslash, "par");
        newParagraph = decided = true;
        h = 0;
      }
      if (StartsWith(w, "\\&")) {
        line.erase(line.find("\\&"), 2);
        newParagraph = decided = true;
        h = 0;
      }
      if (!braced && NoteHangingIndentCheck(w)) {
        newParagraph = decided = true;
        h = static_cast<int>(w.size()) + 1;
      }
      if (braced && StartsWith(w, "{")) {
        newParagraph = decided = true;
        h = static_cast<int>(w.size()) + 1;
      }
      if (startNext && k > 0 && TrimWhite(lines[k - 1]).empty() && IsBlockQuoteParagraph(line)) {
        newParagraph = decided = true;
        h = 1;
      }
      if (!decided && k > 0 && std::abs(spaces - prevSpaces) > 2 && paragraphLines > 2) {
        newParagraph = true;
        h = 0;
      }
      if (hash || lastHash) newParagraph = true;
      if (startNext) newParagraph = true;

      if (newParagraph) {
        cv.Finish();
        ++paragraphs;
        proseParagraph = true;
        if (StartsWith(w, "{") && paragraphs > 1) {
          braced = true;
          h = static_cast<int>(w.size()) + 1;
        }
        std::string text = paragraphs > 1 ? kPar : "";
        if (h > 0) {
          level = spaces;
          text += Twips("li", level + h) + Twips("fi", -h);
        } else {
          int amount = 0;
          switch (NoteFormatType(lines, k, level, amount)) {
            case TNoteIndent::Flush:
              text += Word(kBackslash, "fi0") + " " + Twips("li", level);
              break;
            case TNoteIndent::FirstLine:
              text += Word(kBackslash, "fi0") + " " + Twips("li", level) + " " + std::string(static_cast<std::size_t>(amount), ' ');
              break;
            case TNoteIndent::Hanging:
              text += Twips("li", level + amount) + Twips("fi", -amount);
              break;
          }
        }
        if (text.empty() || text.back() != ' ') text += ' ';
        cv.para += text;
        paragraphLines = 0;
      }
      cv.para += TrimWhiteLeft(line) + " ";
      ++paragraphLines;
      startNext = false;
    }
    joinVerses();
    lastHash = hash;
    prevSpaces = spaces;
  }
  if (proseParagraph) cv.para += kPar;
  cv.Finish();
  if (kept) cv.Register(false);
  if (progress) plat::hooks().progress->End(18);

  lines = std::move(cv.result);
  const std::string escape = std::string(1, kUnicode) + "u0";
  for (int i = 0; i < lines.Count(); ++i) lines[i] = ToSubset(ReplaceString(lines[i], escape, "\\u0"));
}

bool IsInNoteRtfSubset(const std::string& fragment) {
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    const char c = fragment[i];
    if (c == '{' || c == '}') return false;
    if (c != '\\') continue;
    const char next = i + 1 < fragment.size() ? fragment[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < fragment.size() && IsLetter(fragment[j])) ++j;
    const std::string name = fragment.substr(i + 1, j - i - 1);
    if (!AllowedWord(name)) return false;
    std::size_t k = j < fragment.size() && fragment[j] == '-' ? j + 1 : j;
    const std::size_t digits = k;
    while (k < fragment.size() && IsDigit(fragment[k])) ++k;
    if (name == "u" && k == digits) return false;  // \u needs its number
    i = j - 1;
  }
  return true;
}
