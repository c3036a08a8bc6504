// Display units and verse lines from the decoded tokens of gTextArea.
#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/catalogue/biblectl.h"
#include "engine/text/engstrings.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/tokentexts.h"
#include "engine/text/versetext.h"
#include "engine/text/annotationhooks.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"

namespace {

constexpr char kParagraphSign = '\x14';   // 20
constexpr char kJoinUnits = '\x1e';       // 30: the next unit joins on
constexpr char kNoBlankAfter = '\x1f';    // 31
constexpr char kUnitSeparator = '\x1d';   // 29, Chinese text
constexpr char kBlankMark = '\x1c';       // 28
constexpr unsigned char kHardBlank = 255;

TMds& BuildingSet(const char* routine) {
  if (gCurrentMds == nullptr) Signal(std::string("DllVrsn:") + routine + " - No Current Data Set");
  return *gCurrentMds;
}

// The token count of gTextArea, never beyond its array.
TInt TokenCount() {
  const TVerseData& data = gTextArea.VerseData;
  if (data.empty()) return 0;
  return std::clamp<TInt>(data[0], 0, static_cast<TInt>(data.size()) - 1);
}

bool ShowsAsStrongs(const TVersionStd& v, TInt token) {
  return v.StrongsNumbers == 1 && static_cast<std::int64_t>(token) >= v.StrongsBase;
}

bool Marked(TInt position) {
  const TVerseMarkers& marks = gTextArea.VerseMarkers;
  return position >= 0 && static_cast<std::size_t>(position) < marks.size() && marks[static_cast<std::size_t>(position)] == 1;
}

// Punctuation that does not end a unit of a module that is not a Bible when it follows text.
bool JoinsText(unsigned char c) { return c == 30 || c == '\'' || c == '-' || c == ':'; }

// Right-to-left units: Arabic keeps its letters and moves closing punctuation to the front;
// other scripts are reversed character by character with the braces swapped.
void ReverseUnit(const TVersionStd& v, std::string& unit) {
  if (unit.empty()) return;
  if (v.CodePage == 1) {
    const char last = unit.back();
    if (last == '!' || last == '.' || last == ':' || last == ';' || last == '?') {
      unit.pop_back();
      unit.insert(unit.begin(), last);
    }
    return;
  }
  if (unit[0] == '<') return;
  std::reverse(unit.begin(), unit.end());
  for (char& c : unit) {
    if (c == '{')
      c = '}';
    else if (c == '}')
      c = '{';
  }
}

// The text the next token would show, for the join test of a blank-class punctuation.
bool NextIsJoinMark(const TVersionStd& v, TInt position, TInt count) {
  if (position > count) return false;
  const TInt t = gTextArea.VerseData[static_cast<std::size_t>(position)];
  if (ShowsAsStrongs(v, t)) return false;
  const std::string_view text = TokenText(*gCurrentMds, v, t);
  return text.size() == 3 && text[0] == ' ' && text[1] == '+' && text[2] == kJoinUnits;
}

// Punctuation that closed a word in the source before a Strong's number the options hide: it
// stays on the unit as it would without the number (an opening mark keeps its blank).
bool NextClosesAfterHiddenNumber(const TVersionStd& v, TInt position, TInt count) {
  if (position > count || !HiddenNumberBefore(position)) return false;
  const TInt t = gTextArea.VerseData[static_cast<std::size_t>(position)];
  if (ShowsAsStrongs(v, t) || t < v.EncodingOffset) return false;
  const std::string_view text = TokenText(*gCurrentMds, v, t);
  return text.size() >= 3 && text[0] == ' ' && text[1] != '-';
}

}  // namespace

void BldText(std::string& text, const std::string& part) {
  const TMds& m = BuildingSet("BldText");
  if (m.DBControl->VersionStd.ReverseDisplay != 0)
    text.insert(0, part);
  else
    text += part;
}

void BldToken(TInt& index, std::string& unit) {
  TMds& m = BuildingSet("BldToken");
  const TVersionStd& v = m.DBControl->VersionStd;
  const bool bible = v.NoteText == 0;
  const char* const highlight = v.ReverseDisplay != 0 ? "_\\" : "\\_";
  bool capNext = false, upperNext = false, haveWord = false, stop = false, afterRS = false, has28 = false,
       prevHas28 = false;
  unit.clear();
  // Scratch texts kept between calls: a verse builds thousands of units.
  static std::string blanked, word;
  const TInt count = TokenCount();
  const TInt first = std::max<TInt>(index, 1);
  TInt i = first;
  for (; i <= count; ++i) {
    const TInt t = gTextArea.VerseData[static_cast<std::size_t>(i)];
    // 1. A segment separator: a new line with the verse number, or the end of the unit.
    if (t == m.SeparatorToken) {
      if (unit.empty() && i == first) {
        unit = "\r\n " + std::to_string(gRef.Verse) + " ";
        index = i + 1;
        return;
      }
      break;
    }
    // A Strong's number is always a word of its own: when no word may join it, the unit ends
    // here without building its text (the next unit builds it).
    if ((haveWord || stop) && t >= v.EncodingOffset && ShowsAsStrongs(v, t)) break;
    // A control token after a word or a stop ends the unit (step 3) before its text is made.
    if ((haveWord || stop) && t < v.EncodingOffset) break;
    // 2. The token's text.
    const bool marked = Marked(i);
    // The kept text itself, copied only when a blank mark must become a blank; the view is
    // read before the next token's text replaces it.
    bool blankMark = false;
    std::string_view d = TokenText(m, v, t, &blankMark);
    if (d.size() > 31) {
      d = d.substr(0, 31);
      blankMark = d.find(kBlankMark) != std::string_view::npos;
    }
    // A word after the unit's word ends the unit (step 5) whatever its text holds: the next
    // unit starts with it, so its text is not worked on twice.
    if ((haveWord || stop) &&
        (d.empty() || (d[0] != ' ' && d[0] != kBlankMark && !(d.size() >= 4 && d[2] == '!' && d[3] == '!'))))
      break;
    prevHas28 = has28;
    has28 = blankMark;
    if (has28) {
      blanked.assign(d);
      std::replace(blanked.begin(), blanked.end(), kBlankMark, ' ');
      d = blanked;
    }
    if (d.size() >= 3 && d[0] == ' ' && d[1] == '+' &&
        (static_cast<unsigned char>(d[2]) == kHardBlank || (d[2] == '\\' && d.size() >= 4 && d[3] == '&')))
      d.remove_prefix(2);
    if (d.size() >= 4 && d[2] == '!' && d[3] == '!') d.remove_prefix(4);

    // 3. Control tokens.
    if (t < v.EncodingOffset) {
      if (stop || haveWord) break;
      if (t == 1) capNext = true;
      if (t == 2) upperNext = true;
      continue;
    }

    // 4. Punctuation: a blank, its class, its characters.
    if (!d.empty() && d[0] == ' ') {
      char cls = d.size() > 1 ? d[1] : ' ';
      const unsigned char ch = d.size() > 2 ? static_cast<unsigned char>(d[2]) : 0;
      if (!bible) {
        if (cls == '+' && ch == kParagraphSign) continue;
        if (cls == '+' && !unit.empty()) {
          if (afterRS)
            stop = false;
          else if (!JoinsText(ch)) {
            if (!prevHas28) break;
            stop = false;
          }
        }
      }
      if (cls == '-' && haveWord) break;
      if (ch == kJoinUnits) {
        afterRS = true;
      } else {
        const std::size_t from = unit.size();
        if (d.size() > 2) unit.append(d.substr(2));
        std::replace(unit.begin() + static_cast<std::ptrdiff_t>(from), unit.end(), static_cast<char>(kHardBlank), ' ');
        if (afterRS) {
          cls = ' ';
          afterRS = false;
        } else if (!unit.empty() && unit[0] == ' ') {
          stop = false;
        }
      }
      if (cls == ' ') {
        index = i + 1;
        if (NextIsJoinMark(v, i + 1, count) || NextClosesAfterHiddenNumber(v, i + 1, count)) continue;
        if (v.ReverseDisplay != 0) ReverseUnit(v, unit);
        return;
      }
      if (cls == '+') {
        index = i + 1;
        if (!bible && !(JoinsText(ch) || ch == 31)) stop = true;
        haveWord = false;
      }
      continue;
    }

    // 5. A word.
    afterRS = false;
    if (haveWord || stop) break;
    haveWord = true;
    // Most words need none of the rules below: straight onto the unit.
    if (m.ReplaceList == nullptr && !capNext && !upperNext && !marked &&
        (d.empty() || (d[0] != '#' && static_cast<unsigned char>(d[0]) != kHardBlank))) {
      unit += d;
      continue;
    }
    if (m.ReplaceList != nullptr)
      ReplaceWord(std::string(d), 1, word);
    else
      word.assign(d);
    if (capNext && !word.empty()) word[0] = ToUpper(m.NoteType, m.NotePtr, word[0]);
    if (upperNext) word = Upper(m.NoteType, m.NotePtr, word);
    if (bible && word.size() >= 2 && word[0] == '#') {
      if (IsNumeric(word.substr(1, 2))) {
        word.erase(0, 1);
      } else {
        if (word[1] == '#') word.erase(1, 1);
        if (word.size() >= 3 && IsNumber(word[1]))
          word[2] = ToUpper(m.NoteType, m.NotePtr, word[2]);
        else if (word.size() >= 2)
          word[1] = ToUpper(m.NoteType, m.NotePtr, word[1]);
      }
    }
    if (!word.empty() && static_cast<unsigned char>(word[0]) == kHardBlank) {
      word[0] = ' ';
      if (word.size() > 1) word[1] = ' ';
    }
    // The pair is added after any length limit: a cut would lose the closing mark.
    if (marked) word = highlight + word + highlight;
    unit += word;
    capNext = upperNext = false;
  }
  // 6. The end of the unit.
  index = i > count ? count + 1 : i;
  // 7. Right to left.
  if (v.ReverseDisplay != 0) ReverseUnit(v, unit);
}

namespace {

// Progress of a verse of very many tokens, closed on every way out.
class VerseProgress {
 public:
  VerseProgress(bool on, const std::string& title) : on_(on) {
    if (on_) plat::hooks().progress->Begin(kVerseProgressWindow, title);
  }
  ~VerseProgress() {
    if (on_) plat::hooks().progress->End(kVerseProgressWindow);
  }
  VerseProgress(const VerseProgress&) = delete;
  VerseProgress& operator=(const VerseProgress&) = delete;
  void Unit(TInt units, TInt position, TInt tokens) {
    if (on_ && units % 1000 == 0)
      plat::hooks().progress->Status(std::to_string(position) + "/" + std::to_string(tokens));
  }

 private:
  bool on_;
};

bool OnlyNumbering(const std::string& unit) { return Verify(unit, "0123456789:-") == 0; }

}  // namespace

namespace {
std::string gBuildFailure;  // why the last verse failed to build
}  // namespace

const std::string& LastBuildFailure() { return gBuildFailure; }

int BldVerseBinary(TInt tokens, std::string& text, const std::string& label, const TAltVersion& alternates,
                   bool isAlternate) {
  const std::string before = text;
  gBuildFailure.clear();
  try {
    TMds& m = BuildingSet("BldVerseBinary");
    const TVersionStd& v = m.DBControl->VersionStd;
    const bool rtl = v.ReverseDisplay != 0;
    tokens = std::min(tokens, TokenCount());

    // 1. The version tag.
    std::string tag;
    if (isAlternate) {
      tag = " \\.";
    } else if (m.NotePtr != gMainVersion) {
      const std::string fontId = gBibleCtl != nullptr ? gBibleCtl->GetModuleFontId(5, m.NotePtr) : "10";
      tag = " \\:" + fontId + " ";
      if (!alternates.empty() && alternates.back() != m.NotePtr) isAlternate = true;
    }
    // 2. The text boundary in front.
    if (!isAlternate && (rtl || (gReps.Mask & 0x80) != 0)) BldText(text, "\\&");

    // 3. The label, and verse numbering standing first in the text.
    TInt index = 1;
    bool tagAtEnd = false;
    if (v.CodePage == 0 || v.CodePage == 4 || v.CodePage == 5) {
      BldText(text, label);
    } else {
      if (!rtl) {
        BldText(text, tag + label);
      } else {
        BldText(text, label);
        tagAtEnd = true;
      }
      std::string unit;
      TInt next = 1;
      BldToken(next, unit);
      if (OnlyNumbering(unit)) {
        BldText(text, unit);
        index = next;
      }
    }

    // 4. Unit by unit.
    const std::string run = v.LanguageCode == 4 ? "\\~" : v.LanguageCode == 5 ? "\\^" : "";
    const bool greek = v.LanguageCode == 4;
    bool runOpen = false;
    VerseProgress progress(tokens > kProgressTokens, m.DBControl->VersionExt.ModuleTitle);
    // BldText for the units, without a text made for every separator.
    auto put = [&text, rtl](std::string_view part) {
      if (rtl)
        text.insert(0, part);
      else
        text += part;
    };
    TInt units = 0;
    std::string unit;
    while (index <= tokens) {
      const TInt at = index;
      BldToken(index, unit);
      if (index <= at) index = at + 1;
      progress.Unit(++units, at, tokens);
      if (unit.empty()) continue;
      const char c0 = unit[0];
      if (c0 != ')' && c0 != '>' && c0 != ']' && c0 != '}') {
        if (v.CodePage == 3) {
          if (!text.empty()) put(std::string_view(&kUnitSeparator, 1));
        } else if (!text.empty() && text.back() != kNoBlankAfter) {
          put(" ");
        }
      }
      if (!run.empty()) {
        std::size_t k = 0;
        if (greek)
          while (k < unit.size() && (unit[k] == '<' || unit[k] == '[' || unit[k] == '\\' || unit[k] == '_')) ++k;
        const bool opens = !greek || (k < unit.size() && IsLower(m.NoteType, m.NotePtr, unit[k]));
        if (opens && !runOpen) {
          BldText(text, run);
          runOpen = true;
        } else if (!opens && runOpen) {
          BldText(text, run);
          runOpen = false;
        }
      }
      put(unit);
    }

    // 5. The end of the verse.
    if (runOpen) BldText(text, run);
    if (tagAtEnd) text += tag;
    if (!isAlternate && !rtl) text += "\\&";
    text += "||";
    return 0;
  } catch (const std::exception& e) {
    gBuildFailure = std::string("DllVrsn:BldVerseBinary - ") + e.what();
  } catch (...) {
    gBuildFailure = "DllVrsn:BldVerseBinary - Unknown Exception";
  }
  StartupLog(gBuildFailure);
  text = before;
  return kVerseFailed;
}

int BldVerseMarkup(const TStringList& annotation, std::string& text, const std::string& label, TNoteType noteType,
                   TNotePtr notePtr, std::uint8_t options) {
  text += label;
  if (annotation.size() > 1) {
    for (const std::string& line : annotation) text += "\\&\\&" + line;
  } else if (!annotation.empty()) {
    text += annotation.front();
  }
  text += "||";
  text = FormatMarkupVerseText(text, noteType, notePtr, options);
  return 0;
}

int BldVerse(bool noMarkup, TNoteType noteType, TNotePtr notePtr, TInt verse, TInt tokens, std::string& text,
             const std::string& label, bool isAlternate, const TAltVersion& alternates, std::uint8_t options) {
  if (!noMarkup) {
    TStringList annotation;
    if (IsMarkupOnText(noteType, notePtr, verse, &annotation))
      return BldVerseMarkup(annotation, text, label, noteType, notePtr, options);
  }
  return BldVerseBinary(tokens, text, label, alternates, isAlternate);
}
