// The Quick Study panel: a column over the left edge of the main window's document area that
// gives the dictionaries and the library without a dialog. The user types a word or a Bible
// reference into the entry box, sees the matching dictionary entries, picks a dictionary or a
// library, opens entries and library items, or starts a search. Its width is the desktop's
// DictionaryWidth: positive while shown, negative while hidden, the magnitude remembered.
//
// Window-free: the routines work on MdiForm->f (QS* fields, DictionaryWidth) and the unit's
// two view records, and drive the panel through TQuickStudyView (MdiForm->QuickStudy()).
// Without a main window or a view they do nothing (and CreateQuickStudyForm answers false).
// The geometry is pure functions the routines apply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/links/library.h"
#include "engine/search/callsearch.h"
#include "shell/dictionary/dictview.h"
#include "shell/mainwindow/winsize.h"

inline constexpr int kQuickStudyHistory = 24;    // the entry box's input history
inline constexpr int kQuickStudyMessages = 220;  // caption, then six control captions
inline constexpr int kQuickStudyHelpTopic = 101;

struct TQSRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const TQSRect&, const TQSRect&) = default;
};

// The captions of message section 220 and the standard Help caption.
struct TQSCaptions {
  std::string Panel, DictionaryEntryLab, DictionaryItemsLab, DictionariesLab, LibraryItemsLab, LibrariesLab,
      CmdSearch, CmdHelp;
};

// The panel's designed sizes: m is the entry box's left; the upper controls keep their tops.
struct TQSDesign {
  int m = 10;
  int BorderWidth = 0, BevelWidth = 2;  // QSMargin = 2 x (border + bevel) + 4
  int ButtonWidth = 55;                 // QSCmdSearch's, which QSButtonWidth takes
  int EntryLabTop = 10, EntryTop = 30, ButtonsTop = 60, ItemsLabTop = 90, ItemsTop = 110;
  int LabelHeight = 20, EntryHeight = 21, ButtonHeight = 25;
  int DictionariesHeight = 90, LibrariesHeight = 90;
  int ScrollBarWidth = 13;
};

// Every control's place, in the panel's client coordinates.
struct TQSLayout {
  int DictionaryWidth = 0;  // W, the magnitude DictionaryWidth takes
  int Inner = 0;            // W - QSMargin - 2m: the controls' width
  int PanelWidth = 0;       // W - QSMargin
  TQSRect EntryLab, Entry, CmdSearch, CmdHelp, ItemsLab, Items, ScrollBar, DictionariesLab, Dictionaries,
      LibraryItemsLab, LibraryItems, LibrariesLab, Libraries;
};

// QSFormResize's steps 2 to 4 over the main window's client width and the panel's client
// height: W is a sixth of the client width, or two buttons and three margins plus QSMargin
// when W less QSMargin leaves less than that; the lists stack from the bottom up.
TQSLayout QSFormLayout(int clientWidth, int panelClientHeight, int qsMargin, int qsButtonWidth,
                       const TQSDesign& design = {});

// QuickStudyHeight over the main window's facts: the document area's height (GetWindowSize),
// less the status line's when a document window is minimised.
int QuickStudyHeightOf(const TWinSizeFacts& facts, bool childMinimized);

// TrackParentForm's decision over the facts.
struct TQSTrackIn {
  TWinSizeFacts Facts;
  bool ShowToolBar = true;
  int DictionaryWidth = 0;
  TQSRect Current;  // the panel's bounds now
  bool StartupComplete = false, EditorOpen = false;
};
struct TQSTrack {
  bool Visible = false;
  bool SetBounds = false;  // Bounds differ from Current
  TQSRect Bounds;
};
TQSTrack TrackParentFormPlace(const TQSTrackIn& in);

// The panel as the routines drive it. The Qt panel (shell/mainwindow/ui/quickstudy_ui.h) implements it
// and calls the handlers below from its controls' events, after writing what the user
// selected into the view records.
class TQuickStudyView {
 public:
  virtual ~TQuickStudyView() = default;
  virtual void SetCaptions(const TQSCaptions& captions) = 0;
  virtual TQSRect PanelBounds() const = 0;
  virtual void SetPanelBounds(const TQSRect& bounds) = 0;
  virtual int PanelClientHeight() const = 0;
  virtual bool PanelVisible() const = 0;
  virtual void SetPanelVisible(bool on) = 0;
  // Places the controls (the panel's own width is in the layout too).
  virtual void ApplyLayout(const TQSLayout& layout) = 0;
  virtual TQSDesign Design() const { return {}; }
  // The rows the items list shows at its present height.
  virtual int ItemsRowsPerPage() const = 0;

  virtual std::string EntryText() const = 0;
  // Sets the entry box's text; its change event then runs QSDictionaryEntryChange.
  virtual void SetEntryText(const std::string& text) = 0;
  // Fills the entry box from an input history (KeyLoadComboBox).
  virtual void LoadEntryHistory(int historyType) = 0;
  virtual void FocusEntry() = 0;
  virtual void SetSearchEnabled(bool on) = 0;
  virtual bool SearchEnabled() const = 0;

  // Shows the records: the dictionaries list, the items window and the scroll bar; the
  // libraries list and the contents tree with its levels, expansion and selected node.
  virtual void ShowDictionaryView(const TDictionary& view) = 0;
  virtual void ShowLibraryView(const TLibraryView& view) = 0;
  // Sorts a list without case (SortListBox), keeping its selected line; writes the new order
  // back. which: 0 the dictionaries, 1 the libraries.
  virtual void SortModules(TLibraryModulesBox& box, int which) = 0;
  virtual void SetItemsFont(const TEngineFont& font) = 0;
  // Whether a document window is minimised (its icon then takes a status line's height).
  virtual bool ChildMinimized() const { return false; }
};

// The panel's view records.
TDictionary& QSDictionary();
TLibraryView& QSLibrary();

// Start-up: the dictionary view's display list anew, the captions.
void QSFormCreateInit();
// Creates the panel once; false while it is hidden (DictionaryWidth <= 0) or without a view.
bool CreateQuickStudyForm();
void QSFormCreate();
void QSFormShow();
void QSFormResize();
void QSFormDestroy();
// The trimmed entry text; empty when the panel cannot be created.
std::string QuickStudyText();
void QuickStudyUpdateDictionaries();
void QuickStudyUpdateLibraries();
// After a desktop was read: a desktop opens the panel at its width line, before the lines that
// select its dictionaries and libraries and name its default dictionary, so the open panel
// takes its lists and its dictionary again from what the whole desktop chose.
void QuickStudyDesktopLoaded();
int QuickStudyHeight();
void TrackParentForm();
// Window > Quick Study Panel: toggles the item's tick and shows or hides the panel. The
// tick is toggled here, so the item must not toggle itself on its own trigger.
void WindowQuickStudyMenuClick();

// Keys are in the class library's short-cut form (virtual key code + 0x2000 Shift, 0x4000
// Ctrl, 0x8000 Alt); the handlers answer true when they consumed the key.
inline constexpr std::uint16_t kQSKeyEnter = 13, kQSKeyCtrlF6 = 0x4000 + 0x75;
// After the main window's own key handler: Enter with text in the entry box, Ctrl+F6.
bool QSFormKeyDown(std::uint16_t key);
// The main window's wheel over the panel; true when handled.
bool QSFormMouseWheel(int delta);

void QSCmdSearchClick();
void QSCmdHelpClick();
void QSDictionariesClick();
void QSDictionaryEntryChange();
// Enter in the entry box (other keys pass); true when consumed.
bool QSDictionaryEntryKeyDown(std::uint16_t key);
void QSDictionaryItemsClick();
void QSDictionaryItemsDblClick();
// A virtual key code in the items list; true when consumed.
bool QSDictionaryItemsKeyDown(int key);
void QSDictionaryScrollBarChange();
void QSDictionaryScrollBarScroll(int position, int scrollCode);
void QSLibrariesClick();
void QSLibraryItemsDblClick();

// The search mode QSCmdSearchClick gives the search dialog: 1 word search for a single word,
// 0 phrase search.
int QuickStudySearchMode(const std::string& entry);
// A single word: not empty, no blank in it.
bool IsSingleWord(const std::string& text);

// The search dialog QSCmdSearchClick opens, with the mode. Until the search dialog is bound
// it writes one start-up log line naming the handler.
std::function<void(int mode)>& QuickStudySearchDialog();

// Empties the view records and puts the search dialog hook back (tests).
void ResetQuickStudy();
