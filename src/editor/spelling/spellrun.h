// The spelling check of a document without widgets: the text box's lines, the walk word by
// word, the stops at unknown and repeated words, suggestions and their pages, replacements
// remembered for the run, the words skipped or added, the language codes, and what each key
// and button does in each state. The dialog (ui/spellcheck_ui.h) shows it through TSpellView.
//
// Positions are offsets (0-based) into the box's text, a line end counting two characters,
// as the box counts them. The line the walk looks at is normalised (quotes, dashes, slashes
// and "..." blanked, "\^-" shortened to "\^"); the normalised line's positions are mapped
// back to the box's through a table, so a stop always selects the token as the box holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// What the run asks of the dialog; the defaults do nothing.
class TSpellView {
 public:
  virtual ~TSpellView() = default;
  // The box's lines as the user left them (its edits count).
  virtual TStringList BoxLines() = 0;
  virtual void SetBoxLines(const TStringList& lines) = 0;
  // Selects (and scrolls to) length characters from start.
  virtual void Select(int start, int length) {}
  // Scrolls so that the offset (a line's start) shows.
  virtual void ScrollTo(int offset) {}
  // The suggestion list's entries (empty clears it) and the label's caption.
  virtual void ShowPossibles(const TStringList& entries, const std::string& caption) {}
  // Hidden with 24 or fewer suggestions; otherwise shown with its maximum and position 0.
  virtual void SetScrollBar(bool visible, int maximum) {}
  virtual void SetStartEnabled(bool enabled) {}
  // Skip and Add captioned for a repeated word or normally.
  virtual void SetRepeatedCaptions(bool repeated) {}
  virtual void FocusSkipOnce() {}
  virtual void FocusPossibles() {}
  virtual void FocusText() {}
  virtual void SetLookUpText(const std::string& text) {}
  virtual void Progress(int line) {}
  virtual void ProcessMessages() {}
  // The check ended or Exit was pressed: the dialog closes.
  virtual void Close() {}
  // The added words could not be written: message 121 naming the target.
  virtual void ReportUserDictionaryNotSaved(const std::string& target) {}
  // Looks a Latin word up with the Latin parser.
  virtual bool LatinDefinition(const std::string& word) { return false; }
};

class TSpellRun {
 public:
  enum { Ready = 0, Editing = 1, LookUp = 2, Suggesting = 3, Repeated = 4 };
  enum class Key { One, Two, Three, Four, Five, Enter, Escape, PageUp, PageDown, Home, Letter, Other };
  static constexpr int kPage = 24;

  TSpellRun(TSpellView& view, TStringList& lines, TNoteType noteType, TNotePtr notePtr);

  // Loads the dictionaries as the dialog's show does; false when the check cannot run (no
  // system words or no lines): the dialog exits at once.
  bool Prepare();
  void SetIgnoreNumbersFilenamesInternetAddresses(bool on) { ignore_ = on; }
  bool IgnoreNumbersFilenamesInternetAddresses() const { return ignore_; }
  // PossiblesLab's caption, followed by "first/count" while suggestions are shown.
  void SetPossiblesCaption(const std::string& caption) { possiblesCaption_ = caption; }

  // Buttons.
  void Start();
  void SkipOnce();
  void Skip();
  void Add();
  void Edit();
  void Exit();
  void TextMouseDown();
  // The look-up box.
  void LookUpClick() { state_ = LookUp; }
  void LookUpEnter(const std::string& pattern);
  void LookUpEscape() { state_ = Ready; }
  // A key of the dialog (letter the A to X key's letter, either case); true when consumed.
  bool KeyDown(Key key, char letter = 0);
  // A click on entry index of the shown list.
  void PossibleClick(int index);
  // The scroll bar moved to a position: that page is shown.
  void ScrollTo(int position) { ShowPossibles(position * kPage); }

  int State() const { return state_; }
  bool StartEnabled() const { return startEnabled_; }
  bool Finished() const { return finished_; }
  const std::string& Word() const { return word_; }
  const TStringList& Possibles() const { return possibleList_; }
  const TStringList& Shown() const { return shown_; }
  int PossiblesFirst() const { return possiblesFirst_; }
  int Language() const { return language_; }
  const TStringList& ReplaceFrom() const { return replaceFrom_; }
  const TStringList& ReplaceTo() const { return replaceTo_; }
  const TStringList& SkipWords() const { return skipWords_; }
  bool UserDictionaryChanged() const { return userDictionaryChanged_; }
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  TStringList& BoxLines() { return box_; }

 private:
  void TakeLine(bool restart);
  void CheckLoop();
  bool LookupWordInDictionaries(const std::string& word);
  bool AutoReplace();
  void ReplaceWord(const std::string& replacement);
  void ClearPossibles();
  void ShowPossibles(int first);
  void PossiblesScrollBarInitial(int count);
  void Highlight();
  void DeleteToken(int start, int length, bool inCurrentLine);
  void AddWord(TStringList& words, TStringList& soundex, const std::string& word);
  void Continue();
  int LineStart(int line) const;
  void Reset();
  void SetBox(const TStringList& lines);

  TSpellView& view_;
  TStringList& doc_;
  TNoteType noteType_;
  TNotePtr notePtr_;
  TStringList box_;
  int state_ = Ready;
  int lineIndex_ = 0, tokenIndex_ = 0, lineBase_ = 0;  // lineBase_: the line's offset in the box
  std::string line_;             // the current line, normalised
  std::vector<int> map_;         // its characters' columns (0-based) in the box's line
  std::string token_, prevToken_, word_, trail_, possiblesCaption_;
  int tokenStart_ = 0, tokenLength_ = 0;    // in the box's text
  int prevStart_ = 0, prevLength_ = 0, prevLine_ = -1;
  int language_ = 0, nextLanguage_ = 0;
  TStringList replaceFrom_, replaceTo_, skipWords_, skipSoundex_, possibleList_, shown_;
  int possiblesFirst_ = 0;
  bool userDictionaryChanged_ = false, ignore_ = true, startEnabled_ = true, finished_ = false;
  int selStart_ = 0, selLength_ = 0;
};

// The language a markup piece switches to: 3 for the Latin code "\;", 1 for the Greek "\~",
// 2 for the Hebrew "\^" when entering, 0 for any of them when leaving; current without one.
int SetLanguage(const std::string& piece, bool entering, int current);
// Drops the candidates more than 3 characters longer or shorter than the word, sorts by score
// (ties by word without case), keeps 24 and, of two or more, only those within 10 of the best.
void SortPossiblesByScore(const std::string& word, TStringList& list);
