#include "editor/spelling/spellrun.h"

#include <algorithm>

#include "editor/spelling/spelldict.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/text/engstrings.h"
#include "engine/text/stripper.h"
#include "foundation/files/iolib.h"
#include "foundation/text/mailrtns.h"
#include "foundation/files/spellfolders.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

using namespace Spell;

int SetLanguage(const std::string& piece, bool entering, int current) {
  if (piece.find("\\;") != std::string::npos) return entering ? 3 : 0;
  if (piece.find("\\~") != std::string::npos) return entering ? 1 : 0;
  if (piece.find("\\^") != std::string::npos) return entering ? 2 : 0;
  return current;
}

void SortPossiblesByScore(const std::string& word, TStringList& list) {
  const int length = static_cast<int>(word.size());
  TStringList scored;
  for (const std::string& c : list)
    if (std::abs(static_cast<int>(c.size()) - length) <= 3) scored.push_back(ScoreWord(word, c) + c);
  std::sort(scored.begin(), scored.end(),
            [](const std::string& a, const std::string& b) { return CompareSoundexLines(a, b) < 0; });
  scored.erase(std::unique(scored.begin(), scored.end()), scored.end());
  if (scored.size() > 24) scored.resize(24);
  if (scored.size() >= 2) {
    const int best = std::stoi(scored.front().substr(0, 5));
    while (scored.size() > 1 && std::stoi(scored.back().substr(0, 5)) > best + 10) scored.pop_back();
  }
  list.clear();
  for (const std::string& s : scored) list.push_back(s.substr(5));
}

namespace {

bool HasLetter(const std::string& text) {
  for (const char c : text)
    if (IsAlpha(ntVSN, gMainVersion, c)) return true;
  return false;
}

}  // namespace

TSpellRun::TSpellRun(TSpellView& view, TStringList& lines, TNoteType noteType, TNotePtr notePtr)
    : view_(view), doc_(lines), noteType_(noteType), notePtr_(notePtr), box_(lines) {}

bool TSpellRun::Prepare() {
  if (UpdateUserDictionaries()) gUserWords.clear();
  if (gSystemWords.empty()) LoadDictionary(GetSystemSpellDictionaryFileName(), gSystemWords, gSystemSoundex);
  if (gUserWords.empty()) LoadDictionary(GetUserSpellDictionaryFileName(), gUserWords, gUserSoundex);
  const std::string folder = GetSystemSpellDictionaryPath();
  LoadOrginalLanguageDictionaries(folder + "Greek.Dct", gGreekWords);
  LoadOrginalLanguageDictionaries(folder + "Hebrew.Dct", gHebrewWords);
  LoadOrginalLanguageDictionaries(folder + "Latin.Dct", gLatinWords);
  view_.FocusSkipOnce();
  state_ = Ready;
  lineIndex_ = tokenIndex_ = lineBase_ = 0;
  language_ = nextLanguage_ = 0;
  prevToken_.clear();
  tokenStart_ = 0;
  return !gSystemWords.empty() && !doc_.empty();
}

int TSpellRun::LineStart(int line) const {
  int start = 0;
  for (int i = 0; i < line && i < static_cast<int>(box_.size()); ++i) start += static_cast<int>(box_[i].size()) + 2;
  return start;
}

void TSpellRun::SetBox(const TStringList& lines) {
  box_ = lines;
  view_.SetBoxLines(box_);
}

void TSpellRun::TakeLine(bool restart) {
  line_.clear();
  map_.clear();
  if (lineIndex_ >= static_cast<int>(box_.size())) return;
  const std::string& raw = box_[static_cast<std::size_t>(lineIndex_)];
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (restart && raw.compare(i, 3, "\\^-") == 0) {
      line_ += "\\^";
      map_.push_back(static_cast<int>(i));
      map_.push_back(static_cast<int>(i + 1));
      i += 2;
      continue;
    }
    if (raw.compare(i, 3, "...") == 0) {
      for (int k = 0; k < 3; ++k) {
        line_ += ' ';
        map_.push_back(static_cast<int>(i) + k);
      }
      i += 2;
      continue;
    }
    const char c = raw[i];
    line_ += c == '"' ? '\x01' : (c == '\x96' || c == '-' || c == '/') ? ' ' : c;
    map_.push_back(static_cast<int>(i));
  }
}

void TSpellRun::ClearPossibles() {
  shown_.clear();
  possibleList_.clear();
  view_.ShowPossibles({}, "");
  view_.SetScrollBar(false, 0);
  view_.FocusSkipOnce();
}

void TSpellRun::Highlight() {
  selStart_ = tokenStart_;
  selLength_ = tokenLength_;
  view_.Select(selStart_, selLength_);
}

void TSpellRun::Start() {
  language_ = nextLanguage_;
  selLength_ = 0;
  view_.Select(selStart_, 0);
  ClearPossibles();
  box_ = view_.BoxLines();
  doc_ = box_;
  lineBase_ = LineStart(lineIndex_);
  TakeLine(true);
  view_.SetRepeatedCaptions(false);
  CheckLoop();
}

bool TSpellRun::LookupWordInDictionaries(const std::string& word) {
  bool known = false;
  switch (language_) {
    case 1: known = FindWord(word, gGreekWords) >= 0; break;
    case 2: {
      std::string w = RemoveCharacters(word, ":");
      if (!w.empty() && w[0] == '-') w.erase(0, 1);
      const std::string swapped = Tools::Translate(w, "vs", "sv");
      for (const std::string& v : {w, swapped, ReverseString(w), ReverseString(swapped)})
        if (FindWord(v, gHebrewWords) >= 0) known = true;
      break;
    }
    case 3: known = FindWord(word, gLatinWords) >= 0 || view_.LatinDefinition(word); break;
    default: known = FindWord(word, gSystemWords) >= 0; break;
  }
  return known || FindWord(word, gUserWords) >= 0 || FindWord(word, skipWords_) >= 0;
}

bool TSpellRun::AutoReplace() {
  for (std::size_t i = 0; i < replaceFrom_.size(); ++i)
    if (replaceFrom_[i] == word_) {
      Highlight();
      ReplaceWord(replaceTo_[i]);
      return true;
    }
  return false;
}

void TSpellRun::ReplaceWord(const std::string& replacement) {
  if (std::find(replaceFrom_.begin(), replaceFrom_.end(), word_) == replaceFrom_.end()) {
    replaceFrom_.push_back(word_);
    replaceTo_.push_back(replacement);
  }
  // The highlighted token lies in the current line: the run of letters from its first
  // letter is the word.
  if (lineIndex_ >= static_cast<int>(box_.size())) return;
  std::string& line = box_[static_cast<std::size_t>(lineIndex_)];
  const int base = lineBase_;
  std::size_t at = static_cast<std::size_t>(std::max(0, selStart_ - base));
  const std::size_t end = std::min(line.size(), at + static_cast<std::size_t>(std::max(0, selLength_)));
  while (at < end && !IsAlpha(noteType_, notePtr_, line[at])) ++at;
  if (at >= end) return;
  std::size_t stop = at;
  while (stop < line.size() && IsAlpha(noteType_, notePtr_, line[stop])) ++stop;
  std::string with = replacement;
  if (!with.empty() && IsUpper(noteType_, notePtr_, line[at])) with[0] = ToUpper(noteType_, notePtr_, with[0]);
  line.replace(at, stop - at, with);
  view_.SetBoxLines(box_);
  // The rest of the line moved: its normalised form is taken again.
  TakeLine(false);
}

void TSpellRun::CheckLoop() {
  startEnabled_ = true;
  while (lineIndex_ < static_cast<int>(box_.size())) {
    std::size_t start = 0, length = 0;
    if (Tools::TokenSpan(line_, tokenIndex_ + 1, start, length)) {
      ++tokenIndex_;
      const std::string token = line_.substr(start, length);
      const int base = lineBase_;
      const int from = map_[start], to = map_[start + length - 1] + 1;
      tokenStart_ = base + from;
      tokenLength_ = to - from;
      token_ = box_[static_cast<std::size_t>(lineIndex_)].substr(static_cast<std::size_t>(from),
                                                                  static_cast<std::size_t>(to - from));
      if (token == prevToken_ && HasLetter(prevToken_)) {
        view_.SetRepeatedCaptions(true);
        selStart_ = prevStart_;
        selLength_ = tokenStart_ + tokenLength_ - prevStart_;
        view_.Select(selStart_, selLength_);
        state_ = Repeated;
        startEnabled_ = false;
        view_.SetStartEnabled(false);
        return;
      }
      prevToken_ = token;
      prevStart_ = tokenStart_;
      prevLength_ = tokenLength_;
      prevLine_ = lineIndex_;
      std::string word = token;
      for (char& c : word) c = c == '\x01' ? '"' : c == '\x92' ? '\'' : c == '#' ? '-' : c;
      word = Lower(noteType_, notePtr_, word);
      std::string lead, trail;
      if (!Stripper(word, lead, trail, '}', '{')) word.clear();
      language_ = nextLanguage_ = SetLanguage(lead, true, language_);
      if (word.size() > 2 && word[1] == '\'') word.erase(0, 2);
      if (word.size() > 2 && word[word.size() - 2] == '\'' && (word.back() == 's' || word.back() == 'S'))
        word.resize(word.size() - 2);
      word_ = word;
      trail_ = trail;
      if (!word.empty()) {
        bool accepted = LookupWordInDictionaries(word) || AutoReplace();
        if (!accepted && ignore_) {
          bool lowerLetter = false;
          for (const char c : token)
            if (IsLower(ntVSN, gMainVersion, c)) lowerLetter = true;
          accepted = word.find_first_of("0123456789") != std::string::npos || word.find("!!") != std::string::npos ||
                     word.find("www") != std::string::npos || word.find("http:") != std::string::npos ||
                     word.find('\\') != std::string::npos || !lowerLetter;
        }
        if (!accepted) {
          possibleList_.clear();
          if (language_ == 0) {
            std::string key;
            MailSoundex(word, key);
            FindMisspelledPossibles(key, gSystemSoundex, possibleList_);
            FindMisspelledPossibles(key, gUserSoundex, possibleList_);
            FindMisspelledPossibles(key, skipSoundex_, possibleList_);
          }
          nextLanguage_ = SetLanguage(trail, false, nextLanguage_);
          SortPossiblesByScore(word, possibleList_);
          possiblesFirst_ = 0;
          Highlight();
          PossiblesScrollBarInitial(static_cast<int>(possibleList_.size()));
          startEnabled_ = false;
          view_.SetStartEnabled(false);
          return;
        }
      }
      language_ = nextLanguage_ = SetLanguage(trail, false, language_);
      continue;
    }
    tokenIndex_ = 0;
    lineBase_ += static_cast<int>(box_[static_cast<std::size_t>(lineIndex_)].size()) + 2;
    ++lineIndex_;
    if (lineIndex_ >= static_cast<int>(box_.size())) break;
    TakeLine(true);
    view_.Progress(lineIndex_);
    view_.ScrollTo(lineBase_);
    view_.ProcessMessages();
  }
  startEnabled_ = false;
  view_.SetStartEnabled(false);
  finished_ = true;
  Exit();
}

void TSpellRun::PossiblesScrollBarInitial(int count) {
  possiblesFirst_ = 0;
  view_.SetScrollBar(count > kPage, count / kPage);
  ShowPossibles(0);
}

void TSpellRun::ShowPossibles(int first) {
  shown_.clear();
  if (first < 0) first = 0;
  for (int k = 0; k < kPage && first + k < static_cast<int>(possibleList_.size()); ++k)
    shown_.push_back(std::string(1, static_cast<char>('A' + k)) + ".  " +
                     possibleList_[static_cast<std::size_t>(first + k)]);
  if (shown_.empty()) {
    ClearPossibles();
    return;
  }
  possiblesFirst_ = first;
  view_.ShowPossibles(shown_, possiblesCaption_ + " " + std::to_string(first + 1) + "/" + std::to_string(possibleList_.size()));
  view_.FocusPossibles();
  state_ = Suggesting;
}

void TSpellRun::Reset() {
  state_ = Ready;
  view_.SetLookUpText("");
  ClearPossibles();
}

void TSpellRun::Continue() {
  startEnabled_ = true;
  view_.SetStartEnabled(true);
  Start();
}

void TSpellRun::SkipOnce() {
  state_ = Ready;
  Continue();
}

void TSpellRun::DeleteToken(int start, int length, bool inCurrentLine) {
  // start is an offset in the box's text; the token and the blanks after it go.
  int line = 0, base = 0;
  while (line < static_cast<int>(box_.size()) && base + static_cast<int>(box_[line].size()) + 2 <= start)
    base += static_cast<int>(box_[line++].size()) + 2;
  if (line >= static_cast<int>(box_.size())) return;
  std::string& text = box_[static_cast<std::size_t>(line)];
  const std::size_t at = static_cast<std::size_t>(start - base);
  std::size_t end = std::min(text.size(), at + static_cast<std::size_t>(length));
  while (end < text.size() && text[end] == ' ') ++end;
  text.erase(at, end - at);
  view_.SetBoxLines(box_);
  lineBase_ = LineStart(lineIndex_);
  if (inCurrentLine && line == lineIndex_) {
    TakeLine(false);
    if (tokenIndex_ > 0) --tokenIndex_;
  }
}

void TSpellRun::Skip() {
  if (state_ == Repeated) {
    DeleteToken(prevStart_, prevLength_, prevLine_ == lineIndex_);
    prevLength_ = tokenLength_;
    // What stays is the second occurrence, now at the first one's place.
    state_ = Ready;
  } else {
    AddWord(skipWords_, skipSoundex_, word_);
  }
  Continue();
}

void TSpellRun::Add() {
  if (state_ == Repeated) {
    DeleteToken(tokenStart_, tokenLength_, true);
    state_ = Ready;
  } else {
    AddWord(gUserWords, gUserSoundex, word_);
    userDictionaryChanged_ = true;
  }
  Continue();
}

void TSpellRun::AddWord(TStringList& words, TStringList& soundex, const std::string& word) {
  if (word.empty()) return;
  words.push_back(word);
  soundex.push_back(SoundexLine(word));
  SortWords(words);
  SortSoundex(soundex);
}

void TSpellRun::Edit() {
  state_ = Editing;
  Highlight();
  if (tokenIndex_ > 0) --tokenIndex_;
  view_.FocusText();
  startEnabled_ = true;
  view_.SetStartEnabled(true);
}

void TSpellRun::TextMouseDown() {
  if (startEnabled_) return;
  state_ = Editing;
  if (tokenIndex_ > 0) --tokenIndex_;
  view_.FocusText();
  startEnabled_ = true;
  view_.SetStartEnabled(true);
}

void TSpellRun::Exit() {
  if (userDictionaryChanged_) {
    const std::string file = GetUserSpellDictionaryFileName();
    bool ok = !file.empty() && MakeDir4File(file);
    ok = ok && SaveToFile(gUserWords, file, false);
    ok = ok && SaveToFile(gUserSoundex, GetDictionaryControlFileName(file), false);
    if (ok)
      userDictionaryChanged_ = false;
    else
      view_.ReportUserDictionaryNotSaved(file.empty() ? GetUserSpellDictionaryPath() : file);
  }
  box_ = view_.BoxLines();
  doc_ = box_;
  view_.Close();
}

void TSpellRun::LookUpEnter(const std::string& pattern) {
  ClearPossibles();
  std::string p = VBTrim(pattern);
  view_.SetLookUpText(p);
  p = Lower(noteType_, notePtr_, p);
  const std::size_t wild = p.find_first_of("*?");
  const int prefix = static_cast<int>(wild == std::string::npos ? p.size() : wild);
  possibleList_.clear();
  if (prefix > 0) {
    FindLookupPossibles(p, prefix, gSystemWords, possibleList_);
    FindLookupPossibles(p, prefix, gUserWords, possibleList_);
    FindLookupPossibles(p, prefix, skipWords_, possibleList_);
  }
  SortWords(possibleList_);
  if (!possibleList_.empty()) PossiblesScrollBarInitial(static_cast<int>(possibleList_.size()));
}

void TSpellRun::PossibleClick(int index) {
  if (index >= 0 && index < static_cast<int>(shown_.size())) KeyDown(Key::Letter, static_cast<char>('A' + index));
}

bool TSpellRun::KeyDown(Key key, char letter) {
  const int index = letter >= 'a' && letter <= 'x' ? letter - 'a' : letter >= 'A' && letter <= 'X' ? letter - 'A' : -1;
  if (state_ == Ready || state_ == Suggesting || state_ == Repeated) {
    switch (key) {
      case Key::One: SkipOnce(); return true;
      case Key::Two: Skip(); return true;
      case Key::Three: Add(); return true;
      case Key::Four: Edit(); return true;
      case Key::Five: state_ = LookUp; return true;
      default: break;
    }
  }
  if (state_ == Ready || state_ == Repeated) {
    if (key == Key::Enter) return true;
    return key == Key::Letter && index >= 0 && index < static_cast<int>(shown_.size());
  }
  if (state_ != Suggesting) return false;
  const int count = static_cast<int>(possibleList_.size());
  switch (key) {
    case Key::Enter:
      if (possiblesFirst_ + kPage >= count) {
        Reset();
        return true;
      }
      [[fallthrough]];
    case Key::PageDown:
      if (possiblesFirst_ + kPage < count) ShowPossibles(possiblesFirst_ + kPage);
      return true;
    case Key::PageUp: ShowPossibles(std::max(0, possiblesFirst_ - kPage)); return true;
    case Key::Home: ShowPossibles(0); return true;
    case Key::Escape: Reset(); return true;
    case Key::Letter: {
      if (index < 0 || index >= static_cast<int>(shown_.size())) return true;
      const std::string replacement = VBTrim(shown_[static_cast<std::size_t>(index)].substr(2));
      ReplaceWord(replacement);
      Reset();
      Continue();
      return true;
    }
    default: return false;
  }
}
