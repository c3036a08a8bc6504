// Unit SrchXref, the verse-list engine that cross-reference (kind 0), search-result (kind 1)
// and passage windows (kind 2) share: the window's scroll bar runs over a list of verses or
// entries, only a window of entries is loaded in the paragraph box, entries are added above or
// below as the current one moves and dropped at the far end to stay within the box's budgets.
// What is particular to each kind (loading one entry, the caption, the first filling) is a
// TVerseListKind the display units register (shell/documents/disptxt.h, shell/documents/dispsrch.h).
//
// No widgets here: the engine works on the window's fields and paragraph record through
// TVerseListView, which the Qt document window implements (shell/documents/ui/verselistview_ui.h) and
// unit tests replace.
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"
#include "shell/documents/mdichildfields.h"

// A key's shift state. Keys are Windows virtual-key codes (vk:: of foundation/winsys_gui.h);
// the Qt window converts its key events.
struct TShift {
  bool Shift = false, Alt = false, Ctrl = false;
  bool None() const { return !Shift && !Alt && !Ctrl; }
};

// What the engine needs of a document window besides its fields.
class TVerseListView {
 public:
  virtual ~TVerseListView() = default;
  virtual TMdiChildFields& F() = 0;

  // The paragraph box: a new document in the record and the box (trailer flag, with the
  // window's colour slot, note type, alternates and version); the box made writable; the
  // record streamed into it; the document finished; the caret to a paragraph number; shown.
  virtual void BoxStart(int trailerFlag) = 0;
  virtual void BoxWritable() = 0;
  virtual void BoxStream() = 0;
  virtual void BoxFinish() = 0;
  virtual void BoxSetParNo(TInt paragraph) = 0;
  virtual void BoxShow() = 0;
  // Word wrap or the horizontal scroll bar for the window's module.
  virtual void BoxWrapOrHScroll() = 0;
  virtual TInt BoxSelStart() const = 0;
  // The content paragraph holding the last line of a window whose top line is the first line
  // of content paragraph `from`, as the box lays out the document it holds; 0 when it cannot
  // tell (no box, nothing laid out).
  virtual TInt BoxWindowLastParagraph(TInt /*from*/) const { return 0; }

  // The scroll bar. Setup sets range and position, enables and shows it, without loading;
  // SetPos moves it without loading; MoveTo focuses it and moves it, and its change event
  // loads the entry (the window's scroll-bar change).
  virtual void ScrollSetup(TInt min, TInt max, TInt pos) = 0;
  virtual TInt ScrollPos() const = 0;
  virtual TInt ScrollMin() const = 0;
  virtual TInt ScrollMax() const = 0;
  virtual TInt ScrollSmallChange() const = 0;
  virtual void ScrollSetPos(TInt pos) = 0;
  virtual void ScrollSetEnabled(bool on) = 0;
  virtual void ScrollMoveTo(TInt target) = 0;

  // The window.
  virtual void Caption(const std::string& text) = 0;  // FormCaptionSet
  virtual bool ParagraphMode() const = 0;             // the Paragraph Mode item's check
  virtual void UpdateBegin() = 0;
  virtual void UpdateEnd() = 0;
  virtual void Refresh() = 0;  // FormRefresh with no entry
  virtual void Close() = 0;
  // Processes pending messages; false when the window closed or started to close meanwhile.
  virtual bool ProcessEvents() = 0;
  virtual void BringToFront() = 0;  // ChildBringToFront
  // Pops the topic stack into the window (DispNote_PopItem); false when it was empty.
  virtual bool PopHistory() = 0;
  // Synchronises the other windows to this one's entry (MdiSync).
  virtual void Sync(TInt entry) = 0;
  virtual TInt CurrentVerse() const = 0;
  // Smooth scrolling by a scroll code (0 line up, 1 line down, 2 page up, 3 page down).
  virtual void SmoothScroll(int code) = 0;
  // Screen-reader keys: the caret follows the selection start and the caption the caret.
  virtual void CaretFollowsSelection() = 0;
  // The main window's Projector Mode check; the default reads the main menu.
  virtual bool ProjectorMode() const;
};

// What a kind adds to the engine. LoadVerse loads list index i as paragraph p with the
// more-versions flag and a version; false when nothing could be shown.
struct TVerseListKind {
  std::function<void(TVerseListView&)> FormInit;
  std::function<bool(TVerseListView&, TInt p, TInt i, bool more, TNotePtr version)> LoadVerse;
  // The loader of the alternate versions (kinds 0 and 1 use the cross-reference loader).
  std::function<bool(TVerseListView&, TInt p, TInt i, bool more, TNotePtr version)> LoadAltVerse;
  std::function<void(TVerseListView&, TInt entry)> FormTitle;
  // The kind's own keys before the verse-list keys (passages); unset, the verse-list keys.
  std::function<void(TVerseListView&, int& key, TShift shift)> FormKeyDown;
};
// The registered kinds 0 to 2; tests install fakes.
TVerseListKind& VerseListKind(TFormId kind);
void ResetVerseListKinds();

// Two measures of the loaded text that must not be mixed: the string length of the record's
// paragraphs (rich-text codes and line ends included; the budgets and entry offsets use it)
// and the visible length the caret and the scroll walk count.
struct TStringOffset {
  TInt Value = 0;
};
struct TVisibleOffset {
  TInt Value = 0;
};

TInt GetVerseList(const TMdiChildFields& f, TInt index);
void SetVerseList(TMdiChildFields& f, TInt index, TInt value);
// The whole text's string length (header, paragraphs, trailer).
TInt SrchXref_TextLength(const TMdiChildFields& f);

void SrchXref_FormInit(TVerseListView& w);
void SrchXref_FormRefresh(TVerseListView& w);
void SrchXref_FormSync(TVerseListView& w, TInt index);
void SrchXref_FormTitle(TVerseListView& w);
void SrchXref_VScrollBarChange(TVerseListView& w);
void SrchXref_VerseLoad(TVerseListView& w);
void SrchXref_LoadAll(TVerseListView& w);
void SrchXref_LoadHigh(TVerseListView& w);
void SrchXref_LoadLow(TVerseListView& w);
void SrchXref_LoadBoxHigh(TVerseListView& w);
void SrchXref_LoadBoxLow(TVerseListView& w, TInt limit);
void SrchXref_ProjectorMode(TVerseListView& w);
bool SrchXref_VerseAdd(TVerseListView& w, TInt entry, TInt index);
void SrchXref_VerseDelete(TVerseListView& w, TInt entry);
void SrchXref_VersePosition(TVerseListView& w, TInt entry);
// String length up to the end of the entry at the list index; -1 when it is not loaded.
TStringOffset SrchXref_IndexPtrToOffset(const TMdiChildFields& f, TInt index);
void SrchXref_FormKeyDown(TVerseListView& w, int& key, TShift shift);

// What SrchXref_VerseLoad does to make SrchIndexPtr current, from the position of the entry
// in the loaded text, the budgets and ForwardMove.
enum class TVerseLoadAction { Nothing, Rebuild, Below, Above };
TVerseLoadAction SrchXref_VerseLoadAction(const TMdiChildFields& f);

// One report per filling: inside a scope (nested scopes share the outermost) only the first
// failure a loader meets is shown; the loaders log the others. Outside any scope every
// failure is the first.
class TFillReportScope {
 public:
  TFillReportScope();
  ~TFillReportScope();
  TFillReportScope(const TFillReportScope&) = delete;
  TFillReportScope& operator=(const TFillReportScope&) = delete;
};
// True for the first failure of the current filling (and marks it reported).
bool SrchXref_FirstFailure();
