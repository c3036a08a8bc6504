// The document window (form "MdiChild"): a widget inside a QMdiSubWindow of the main window's
// document area, whose window state is the sub-window's. It shows one of five kinds of
// content (TFormId) in its paragraph box (MWPBox, a RichBox run through the paragraph-box
// record) or, for pictures, in its image component. Its data is `f` (shell/documents/mdichildfields.h);
// the manager (shell/documents/mdictl.h) makes, finds, reuses and closes the windows.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <array>
#include <string>
#include <vector>

#include "foundation/ui/formdefaults.h"
#include "shell/documents/mdichildfields.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/srchxref.h"
#include "shell/documents/ui/tabstrip.h"

class QAction;
class QKeyEvent;
class QKeySequence;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QTimer;
namespace plat {
class RichBox;
}

class TMdiChild : public QWidget {
  Q_OBJECT

 public:
  // Number of pop-up items read from the message file: 44 text items, then 4 image items.
  static constexpr int kTextItems = 44, kImageItems = 4, kItems = kTextItems + kImageItems;
  // The item names in the order their captions are read.
  static const std::array<const char*, kItems>& ItemNames();

  explicit TMdiChild(QWidget* parent = nullptr);
  ~TMdiChild() override;

  TMdiChildFields f;

  // The components.
  TImage* Image = nullptr;
  TPanel* TabControlPanel = nullptr;
  TTabStrip* TabControl = nullptr;
  QScrollBar* VScrollBar = nullptr;
  plat::RichBox* MWPBox = nullptr;
  QMenu* Popup = nullptr;
  QMenu* PopImg = nullptr;
  QTimer* EditFocusTimer = nullptr;
  QTimer* RefreshTimer = nullptr;
  // The item table (the order of ItemNames) and the menu's own Save Window RTF Text.
  std::array<QAction*, kItems> Items{};
  QAction* PopMenuSaveRTFText = nullptr;
  QAction* Item(const char* name) const;
  // The run-time sub-menu items: bookmarks, notes, versions, window list, alternate versions.
  std::array<std::vector<QAction*>, 5> ItemArrays;
  // The form that was active when the window was made; shown again on close.
  QPointer<QWidget> PrevActiveForm;

  // The sub-window that holds this window (null before it is placed in the area).
  QMdiSubWindow* SubWindow() const;
  TMdiWinState WindowState() const;
  void SetWindowState(TMdiWinState state);

  // Creation from the main window's pending block (run inside MdiMake).
  void FormCreate(const TMdiPending& pending);
  bool FormInit(const TFormInitArgs& args);
  void FormRefresh(TInt entry);
  void FormCaptionSet(const std::string& text);
  void UpdateBegin();
  void UpdateEnd();
  void SetCaret();
  TInt CurrentVerse() const;
  TInt AltNumber(TInt paragraph) const { return ::AltNumber(f, paragraph); }
  TNotePtr CurrentVersion() const;
  int NumberOfVersions() const { return ::NumberOfVersions(f); }
  void ScreenAlternateVersions(TNotePtr version, TAltVersion& alternates);
  void SetVersionAttributes();
  // Selects the text (or the "SelStart=" position) in the box; the text is emptied.
  void PositionToText(std::string& text, TInt start, TInt count);
  // The window's own Sync Scrolling item.
  bool GetSyncScrolling() const;
  void SetSyncScrolling(bool on);
  // The pop-up menu for the kind.
  void PopMenuSetup();
  // The tab strip (shell/documents/ui/tabstrip.cpp): one tab per module the window can switch to.
  void ShowTabs();
  // Writes text at the cursor when it may be shown (or force), advancing the cursor; the
  // written texts are collected in tabs.
  void TabControlAdd(int& cursor, TStringList& tabs, bool force, const std::string& text);
  // Deletes the tabs from the cursor on.
  void TabControlDelete(int cursor, TStringList& tabs);
  void TabControlChanging();
  void TabControlChange();
  // The double click in the box (shell/documents/ui/vrsdblclick.cpp): the note display first, then the
  // verse-list windows' reference and word look-up.
  void TxtBoxDblClick();
  void Vrs_DblClick();
  // Smooth scrolling by a scroll code (0 line up, 1 line down, 2 page up, 3 page down) and the
  // click in the box (the caption follows the entry under the caret).
  void FormSmoothScroll(int code);
  void TxtBoxClick();
  // Lays out the box, the scroll bar and the tab panel in the client area.
  bool FormControls_Resize();
  // A picture window: the picture at its own size, scroll bars where it is larger than the
  // window; the part of the client it shows in, and the picture's left and top edges moved
  // there (0 or below, within the bars' ranges).
  void LayOutPicture();
  QSize PictureView() const;
  void ScrollPicture(int left, int top);
  QScrollBar* ImageHScrollBar = nullptr;
  QScrollBar* ImageVScrollBar = nullptr;
  QWidget* ImageCorner = nullptr;  // the square between the two bars, over the picture
  // The text of the whole paragraph list (header, paragraphs, trailer).
  TInt TextLength() const;

  // ---- behaviour (shell/documents/ui/mdichild_behaviour.cpp): size, scrolling, keys, mouse, timers ----
  // A resize once the window is ready and no frame drag runs; Form_Resize re-tiles and keeps
  // the VRN-style sizes and the custom-cascade rectangle in step with the user's resizing.
  void FormResize();
  void Form_Resize();
  // Normal window state and not in the window's own maximise.
  bool WindowStateIsNormal() const;
  // The window's own maximise: it fills the child area, its window state stays normal.
  void PopMenuMaximizeRestoreClick();
  // The scroll bar: its value change, its actions (Windows scroll codes), a page command
  // turned into a key, and its focus.
  void VScrollBarChange();
  void VScrollBarScroll(int scrollCode);
  void VScrollBarCommand(int key);
  void VScrollBarSetFocus(const std::string& caller);
  // One smooth-scrolling step after the box scrolled from first visible line a to b.
  void FormSmoothScrollExec(int code, TInt a, TInt b);
  TInt FormSmoothScrollParNo(TInt a, TInt b);
  bool FormSmoothScrollPermit() const;
  // A wheel turn routed by the main window; true when handled (kinds 0 to 2 always).
  bool FormMouseWheel(int delta);
  // The window's keys (Windows virtual-key codes; key 0 when taken).
  void FormKeyDown(int& key, TShift shift);
  // A key as it arrives from the keyboard: FormKeyDown, then an enabled pop-up item with that
  // short cut; true when one of them took it.
  bool KeyDown(int key, TShift shift);
  // The kind's own key routine: verse lists (kinds 0 to 2) or the note display.
  void KindKeyDown(int& key, TShift shift);
  void FormSetFocus(const std::string& caller);
  void FormActivate();
  void FormDeactivate();
  void MWPBoxMouseDown(Qt::MouseButton button, bool doubleClick);
  void MWPBoxMouseMove(QPoint point);
  void MWPBoxMouseUp(Qt::MouseButton button);
  void MWPBoxChange();
  void MWPBoxEnter();
  void MWPBoxExit();
  // sender null (re)starts the one-shot refresh; the timer's own call repaints.
  void RefreshTimerTimer(QObject* sender);
  void EditFocusTimerTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectBehaviour();
  void AttachFrame();
  bool KeyEvent(QKeyEvent& event);
  bool ItemShortCut(const QKeySequence& keys, bool run);
  int wheelRest_ = 0;
  const QEvent* keySeen_ = nullptr;
  QPointer<QWidget> keySeenBy_;
  bool ownMaximiseSwitch_ = false;
  bool userResize_ = false;  // the resize ends a frame drag
  void CreateItems();
  void CM_ChildTRichEditWideCaretShow();
  void FillByKind(int noteArgument);
  // The tab strip's and the form's colours: those of the window's colour kind (DisplayKind).
  void ApplyKindColours();
  bool windowShownAsMinimised_ = false;
};
