// Unit MdiCTL, the child-window manager: the only road from the rest of the program to the
// document windows. It iterates them in creation order, finds a window to reuse, makes new
// ones where the tiling rules place them, closes and refreshes them, and offers one opener per
// kind of content. The routines here have no widgets: they work on the windows through
// TMdiWindows, which the Qt side installs with the main window (shell/documents/ui/mdictl_ui.h) and
// tests replace; the windows' data is TMdiChildFields.
//
// What fills a window is a seam per kind (TChildDisplays): kinds 0 to 2 go through the
// verse-list engine, kind 3 through the note display, kind 4 through the image display. An
// opener whose kind has no display makes no window and logs one line.
#pragma once

class TEditorWindow;

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "shell/documents/mdichildfields.h"
#include "shell/mainwindow/tiling.h"

class TMdiChild;  // the Qt window; opaque here

using TMdiWinState = Tiling::TWinState;

// ---- what the manager asks of the windows --------------------------------------------------

// The pending-creation block MdiMake fills and FormCreate reads.
struct TMdiPending {
  TFormId Kind = ctVSN;
  TMdiWinState State = TMdiWinState::Normal;
  TNoteType NoteType = 12;
  TNotePtr NotePtr = 0;
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// FormInit's arguments, in its order.
struct TFormInitArgs {
  TFormId FormId = ctVSN;
  std::string NoteLang;
  TNoteType NoteType = 12;
  TNotePtr NotePtr = 0;
  TInt NoteNmbr = 0;
  TNoteType NoteTypeImage = 12;
  TNotePtr NotePtrImage = -1;
  TNotePtr VersionId = 0;
  TAltVersion AltVersions;
  TVerseListArray VerseList;
  TInt NoteLine = 0, NoteChar = 0;
  int NoteArgument = 0;
  bool ParagraphMode = false;
  std::string PositionText;
};

// One entry of the main window's list of document sub-windows.
enum class TSubWindow { Child, EditorOrMedia, Foreign };

class TMdiWindows {
 public:
  virtual ~TMdiWindows() = default;
  // The main window's sub-windows, in its list order; 0 without a main window.
  virtual int SubWindowCount() { return 0; }
  virtual TSubWindow SubWindow(int index, TMdiChild*& child) {
    child = nullptr;
    return TSubWindow::EditorOrMedia;
  }
  virtual TMdiChild* ActiveSubWindow() { return nullptr; }
  // The window's data; only called for windows SubWindow or Create answered.
  virtual TMdiChildFields& Fields(TMdiChild* child) = 0;
  virtual TMdiWinState WindowState(TMdiChild* child) { return TMdiWinState::Normal; }
  // The paragraph box is enabled and visible.
  virtual bool BoxShown(TMdiChild* child) { return false; }
  // Makes a window from the pending block (FormCreate runs inside); remembers and, on a
  // failure, shows again the previously active form. Null when it failed.
  virtual TMdiChild* Create(const TMdiPending& pending) { return nullptr; }
  // The openers' windows show no other form when they close.
  virtual void ForgetPreviousActive(TMdiChild* child) {}
  virtual bool FormInit(TMdiChild* child, const TFormInitArgs& args) { return false; }
  virtual void FormRefresh(TMdiChild* child, TInt entry) {}
  // The pop-up menu set up again and the tabs rebuilt (with the tab panel shown when asked).
  virtual void MenuAndTabs(TMdiChild* child, bool showTabPanel) {}
  // Asks the window to close (its close handler may refuse).
  virtual void Close(TMdiChild* child) {}
  virtual void ProcessMessages() {}
  virtual void SetLastOpened(TMdiChild* child) {}
  virtual TMdiChild* LastOpened() { return nullptr; }
  // The dictionary view: open, closed (and forgotten), and the View Dictionary command.
  virtual bool DictionaryViewOpen() { return false; }
  virtual void CloseDictionaryView() {}
  virtual void ViewDictionary() {}
  virtual void EditorToFront() {}
  // Tiling: a window's frame in the document area's coordinates (false without one), its new
  // frame, raising it over the others and giving it the focus.
  virtual bool Bounds(TMdiChild* child, Tiling::TRect& rect) { return false; }
  virtual void SetBounds(TMdiChild* child, const Tiling::TRect& rect) {}
  virtual void ToFront(TMdiChild* child) {}
  virtual void Focus(TMdiChild* child) {}
  // The main window's suspension of desktop updates around a refresh of many windows.
  virtual void DesktopBeginUpdate() {}
  virtual void DesktopEndUpdate() {}
};

// The windows in use; the default sees none. Null puts the default back.
TMdiWindows& MdiWindows();
void SetMdiWindows(TMdiWindows* windows);

// ---- the displays by kind -------------------------------------------------------------------

struct TChildDisplays {
  // Kinds 0 to 2 (the verse-list engine, shell/documents/ui/verselistview_ui.h). Unset, windows of
  // these kinds are not made.
  std::function<void(TMdiChild&)> SrchXref_FormInit, SrchXref_FormRefresh;
  // Reuse of a cross-reference or search window (the verse-list displays).
  std::function<void(TMdiChild&)> DispXref_FormInit, DispSrch_FormInit;
  // Kind 3 (the note display) with the note argument; kind 4 (the image display).
  std::function<void(TMdiChild&, int)> DispNote_FormInit;
  std::function<void(TMdiChild&)> DispNote_FormRefresh;
  std::function<void(TMdiChild&)> DispImg_FormInit;
  // The topic stack; unset, the stack stays empty. PopItem answers false on an empty stack.
  std::function<void(TMdiChild&)> DispNote_PushItem, DispNote_DeleteItem;
  std::function<bool(TMdiChild&)> DispNote_PopItem;
  // The note display's keys (key by reference, 0 when taken; the Windows virtual-key code and
  // Shift, Alt, Ctrl), its synchronisation to an entry, its click and its double click (true
  // when it handled it), and a reused note window loaded afresh.
  std::function<void(TMdiChild&, int& key, bool shift, bool alt, bool ctrl)> DispNote_FormKeyDown;
  std::function<void(TMdiChild&, TInt entry)> DispNote_FormSync;
  std::function<void(TMdiChild&)> DispNote_TxtBoxClick;
  std::function<bool(TMdiChild&)> DispNote_TxtBoxDblClick;
  std::function<void(TMdiChild&)> DispNote_FormLoad;
  // The pop-up menu set up for the window's kind; unset, nothing.
  std::function<void(TMdiChild&)> PopMenuSetup;
  // An alternate version the primary one may show; unset, every one.
  std::function<bool(TNotePtr version, TNotePtr alternate)> PopAltVrsnCheck;
  // The editor's hypertext mode and playing audio; unset, false.
  std::function<bool()> EditorHyperTextMode, IsAudioActive;
  // The editor's window made in the document area; unset (no main window), none.
  std::function<TEditorWindow*()> CreateEditor;
};
TChildDisplays& ChildDisplays();
void ResetChildDisplays();
// Whether an opener of the kind can fill a window now.
bool KindHasDisplay(TFormId kind);

// ---- window-free rules ------------------------------------------------------------------

// A pop-up caption " =&" followed by a character: the character is the short cut and the
// caption ends before the blank. Answers the caption; the short cut is empty without one.
std::string PopMenuCaption(const std::string& caption, std::string& shortCut);
// The caption shown for CaptionText: with sync scrolling off, note types 0, 1, 4 and 5 add "~".
std::string ChildCaption(const std::string& captionText, bool syncScrolling, TNoteType noteType);
// What PositionToText does with a position text: nothing (empty after trimming), a caret at a
// number ("SelStart=", 0 when no number; one blank selected), or a text to find (backslashes
// deleted with the character after each).
struct TPositionTarget {
  bool Act = false, SelStart = false;
  TInt Caret = 0;
  std::string Text;
};
TPositionTarget PositionTarget(const std::string& positionText);
// FormInit's display flags: for a Bible version bits 0 to 2 keep what the version attributes
// of the primary and the alternate versions allow (attribute bit 0 -> 0, 3 -> 1, 4 -> 2);
// other note types lose them. Bits 3 to 7 stay.
std::uint8_t DisplayFlagMask(std::uint8_t versionAttributes);
std::uint8_t ChildDisplayFlags(std::uint8_t flags, TNoteType noteType, std::uint8_t primaryAttributes,
                               const std::vector<std::uint8_t>& alternateAttributes);
inline int NumberOfVersions(const TMdiChildFields& f) { return static_cast<int>(f.AltVersions.size()) + 1; }
TInt AltNumber(const TMdiChildFields& f, TInt paragraph);
TNotePtr CurrentVersion(const TMdiChildFields& f, TInt paragraph);
// The entry under a paragraph: kinds 0 and 1 the list element, kind 2 the verse, kind 3
// NoteNmbr, kind 4 0.
TInt CurrentVerse(const TMdiChildFields& f, TInt paragraph);
// Element i of the window's verse list (kind 2: virtual, element i is i).
TInt GetVerseList(const TMdiChildFields& f, TInt index);

// MdiMake's rectangle rules (steps 2, 4 and 5): the pending block of a window of the kind,
// state and rectangle, given the usable child area and the main window's settings. The
// first-window rule (the whole area, or the class's custom-cascade rectangle) places only a
// window that comes without a place (height below 1, as the openers pass it); a desktop's
// window keeps its stored rectangle.
struct TMdiMakeFacts {
  Tiling::TRect childArea;       // GetWindowChildSize
  bool tileSingleWindow = false;  // the Tile Single Window check
  bool anyChild = false;          // a document window exists already
  int windowMode = 7;
  bool readyFlag = false;
  bool customRect = false;  // a custom-cascade rectangle exists for the window's class
  Tiling::TRect custom;
};
TMdiPending MdiMakePending(const TMdiMakeFacts& facts, TFormId kind, TMdiWinState state, Tiling::TRect rect,
                           TNoteType noteType, TNotePtr notePtr);
// The image window's 200 x 200 rectangle centred in the window area (GetWindowSize).
Tiling::TRect ImageRectangle(const Tiling::TRect& windowSize);

// ---- the manager ----------------------------------------------------------------------

int GetChildCount();
TMdiChild* GetChildren(int index);  // null for the editor, the multimedia form and others
// Next live child in creation order (by SeqNo, closing windows skipped); false and null at the
// end; start with cursor 0. A sub-window that is no document window raises
// "MdiCtl:GetChild - Invalid MDI Child Pointer".
bool GetChild(int& cursor, TMdiChild*& child);
inline TMdiChild* GetChildForm(TMdiChild* form) { return form; }
TMdiChild* MdiCheck(TMdiChild* form);
TMdiChild* GetActiveChild();
TMdiChild* ActiveMdiChildForm();
// First child not minimised whose kind is kindA or kindB and whose note type (at most 15) is
// in the set (bit 1 << note type).
bool FindChild(TFormId kindA, TFormId kindB, std::uint16_t noteTypes, TMdiChild*& child);
TMdiChild* MdiMake(TFormId kind, TMdiWinState state, Tiling::TRect rect, TNoteType noteType, TNotePtr notePtr);
void MdiPrefixRoutine();
bool SetAudioInterruptFlg();
// The reading aloud's own step to its next verse (the scroll, and the windows that follow
// it): a form shown during it belongs to the reading; one shown at any other time, while a
// reading runs, was opened over it.
class TReadingOwnStep {
 public:
  TReadingOwnStep();
  ~TReadingOwnStep();
  TReadingOwnStep(const TReadingOwnStep&) = delete;
  TReadingOwnStep& operator=(const TReadingOwnStep&) = delete;
};
// The form routines' stop: a form shown over a reading ends it after the verse that plays,
// as a key does; a form of the reading's own step leaves it reading.
void StopReadingForForm();
void SetCreatedFromDictionary(TMdiChild* child, bool flag);
// Closes every document window; stops when none is left or a round closed none, and logs
// the windows that stayed open.
void MdiCloseAll();
bool MdiUpdateChildren();
void MdiRefresh(std::uint8_t kinds);  // bit 1 << kind
TMdiChild* LastOpenedChild();

void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t displayFlags);
void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt verse, std::uint8_t displayFlags,
             const TAltVersion& alternates, bool tskXrefs, bool createdFromDictionary);
void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags, bool useAlternates);
// The search dialog's own reuse: the first search-result or cross-reference window that shows
// a Bible version and is not minimised, and that window made the result window of a search.
TMdiChild* FindBibleResultWindow();
void ReuseSearchWindow(TMdiChild* child, TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags,
                       bool useAlternates);
// False when the entry went to the dictionary view or no window was made.
bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
             const std::string& positionText, bool createdFromDictionary);
void TB_Image(const std::string& noteLang, TNotePtr notePtr, TInt imageNumber, TNoteType noteTypeImage,
              TNotePtr notePtrImage, bool createdFromDictionary);
// The editor. The sender is the form that asks (a document window, the editor itself, or null);
// the editor as sender inserts the first file into its workspace; otherwise the open editor
// (or a new one) gets every argument (openMode: 1 a dictionary entry, 2 accounting, 3 backup).
void TB_Edit(const void* sender, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
             const std::string& fileName, const std::string& word, TInt line, TInt character, int openMode);
void TB_EditMultiple(const void* sender, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
                     const TStringList& fileNames, const std::string& word, TInt line, TInt character, int openMode);

// The child counter that gives SeqNo (FormCreate raises it).
int NextChildSeqNo();
// Forgets the counter and the displays (tests).
void ResetMdiCtl();
