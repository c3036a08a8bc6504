// The verse-list editor's rules apart from its widgets: the working copy of the user's verse
// list, the rows the list box shows (each keeping the index of its entry, so hidden entries
// stay where they are), the selection, the button states, the commands and the verse text the
// read-only box shows. Also SSort, the verse list sort the notes export shares.
#pragma once

#include <string>
#include <vector>

#include "foundation/basetypes.h"

// Sorts elements 1..count of the list ascending in place (Shell sort: gap count / 2, halved to
// 0; an element swaps with the one a gap below while that one is larger). Element 0, the
// count, is left alone; a count beyond the array sorts what is there.
void SSort(TVerseListArray& list);

namespace VrsLst {

// The buttons whose state the rules set.
struct TButtons {
  bool Add = false, Insert = false, OK = true, Delete = false, Change = false, Sort = false, AddList = false,
       Clear = false, Context = false, Save = false;
  bool operator==(const TButtons&) const = default;
};

// One list-box row: its text (the verse's reference as displayed) and its working-list index.
struct TRow {
  std::string Text;
  TInt Index = 0;
  bool operator==(const TRow&) const = default;
};

// What the verse text box shows: its lines and the offset (lines joined by CR LF) where the
// caret verse begins.
struct TVerseText {
  std::vector<std::string> Lines;
  int CaretOffset = 0;
};

class TVerseListEditor {
 public:
  // FormShow steps 3 to 5: the working list from gUserVerseList; gVerseList from the document
  // windows when it is empty (the last window with verses wins); the rows and the buttons.
  void Show();
  // TxtBoxChange: the entry as the user typed it (main version's characters).
  void EntryChange(const std::string& entry);
  const std::string& Entry() const { return entry_; }
  void SetOpts();

  // AddVrs at a 1-based position (below 1 counts as 1): the entry's verses with a reference,
  // in the link's order; false (message 93) when the entry is no passage.
  bool AddVrs(TInt position);
  void Add();
  void Insert();
  void AddList();
  void Change();
  void Delete();
  void Clear();
  void Sort();
  void Context();
  // Save Clipboard: the rows' lines (BuildVerseList, no title) on the clipboard, pasted into
  // the editor when it is the target, else into the word processor.
  void SaveClipboard();
  // OK: false when it added the entry (the dialog stays open); true after writing the
  // working list to gUserVerseList and gVerseList.
  bool OK();
  // Save: gUserVerseList and gVerseList from the working list.
  void WriteBack();
  // After Load: the working list from gUserVerseList, rows rebuilt.
  void Reload();
  void Click(int row);
  void DoubleClick(int row);
  // Enter: acts as Add (true, consumed) while Add is enabled and the entry is not empty.
  bool EnterAddsEntry();

  const TVerseListArray& Working() const { return working_; }
  const std::vector<TRow>& Rows() const { return rows_; }
  int Selected() const { return selected_; }
  void Select(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }
  const TButtons& Buttons() const { return buttons_; }
  // The verse text box; Shown tells when it changed since the last Take.
  const TVerseText& Text() const { return text_; }
  bool TextChanged() const { return textChanged_; }
  void TextTaken() { textChanged_ = false; }
  // The verse of a row (0 when none).
  TInt VerseOf(int row) const;

 private:
  void ShowList();
  void ShowVrs(TInt first, TInt last, TInt caret);
  void ClearText();
  void RemoveRow(int row);

  TVerseListArray working_{0};
  std::vector<TRow> rows_;
  int selected_ = -1;
  std::string entry_;
  bool entryValid_ = false;
  TButtons buttons_;
  TVerseText text_;
  bool textChanged_ = false;
};

// The reference shown for a verse of the main version (empty for none).
std::string RowText(TInt verse);

}  // namespace VrsLst
