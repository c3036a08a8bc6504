// The floating look-up window (form "FloatingWindow" + its stack index): a small frameless
// window over the main window that shows what the mouse rests on in a reading window (what and
// which text is the window-free TFloater, shell/documents/floater.h). It is a child widget of
// the main window raised above the document windows, so it stands exactly where it is placed
// on every display. Pop-ups form a stack: a link double-clicked in one opens the next above it.
//
// Its source (the form under the mouse), that form's box and the stacked windows are held as
// QPointers: a source that closes while a pop-up is armed or shown is simply forgotten.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <string>
#include <vector>

#include "platform/qt/richbox.h"
#include "shell/documents/floater.h"
#include "shell/documents/ui/dispimg_ui.h"

class QAction;
class QMenu;
class QTimer;
class TImage;

class TFloatingWindow : public QFrame, public TFloater, public TPictureHost {
  Q_OBJECT

 public:
  explicit TFloatingWindow(QWidget* owner);
  ~TFloatingWindow() override;

  plat::RichBox* MwpBox = nullptr;
  TImage* Image = nullptr;
  QTimer* FloatingWindowDisplay = nullptr;
  QTimer* FloatingWindowDelay = nullptr;
  QTimer* ActiveMouseMove = nullptr;
  QMenu* PopMenu = nullptr;
  QAction* PopMenuClipBoardCopy = nullptr;
  QAction* PopMenuClipBoardAppend = nullptr;
  QAction* PopMenuHelp = nullptr;
  // Its own paragraph block (owner this window).
  TMwpCntrl MwpCntrl;
  int LineHeight = 0, FrameSize = 0;

  // A mouse move over a source text box: the point in the box's viewport, Y before X.
  void MouseMoveRtn(QWidget* sourceForm, plat::RichBox* sourceControl, TMwpCntrl* paragraphBlock, int y, int x,
                    bool fromFloatingWindow, TInt noteNumber, TNotePtr notePointer, TNotePtr version,
                    TNoteType noteType);
  // Hides the pop-up and keeps new ones away for 3000 ms (while Floating Window Lookup is on).
  void DelayFloatingWindow();
  void FormHideRtn();
  void CancelTimer();
  void FormInit();
  // The settings of the option record again (the preferences' Set Defaults).
  void FormCreate();
  void MouseDoubleClick(int x, int y);

  // The timers' handlers (tests call them in place of waiting).
  void FloatingWindowDisplayTimer();
  void FloatingWindowDelayTimer();
  void ActiveMouseMoveTimer();

  // The box's keys (virtual-key codes); true when the key stayed in the pop-up.
  bool MwpBoxKeyDown(int key);
  void MwpBoxMouseDown(Qt::MouseButton button, bool doubleClick, QPoint point);
  void MwpBoxMouseUp(Qt::MouseButton button);
  void MwpBoxMouseMove(QPoint point);
  void ImageMouseDown(Qt::MouseButton button, int x, int y);
  void ImageMouseMove();
  void PopMenuPopup();
  void PopMenuClipBoardCopyClick();
  void PopMenuClipBoardAppendClick();
  void PopMenuHelpClick();

  // The form the window is armed over (null when not armed or gone) and its box.
  QWidget* SourceForm() const { return sourceForm_.data(); }
  plat::RichBox* SourceControl() const { return sourceControl_.data(); }
  bool Armed() const { return ArmedX != -1; }
  // Whether the window shows something (text or a picture).
  bool Showing() const;

  // ---- TPictureHost ----
  TImage* PictureControl() override { return Image; }
  TNotePtr PictureModule() const override { return Link.NotePtr; }
  TInt PictureNumber() const override { return Link.NoteNmbr; }
  TNoteType HolderType() const override;
  TNotePtr HolderPtr() const override;
  void SetCaption(const std::string&) override {}
  QWidget* Frame() override { return this; }
  QWidget* Client() override { return this; }

 protected:
  const std::vector<TMwpParagraph>* SourceParagraphs() const override;
  std::string SourceText() const override;
  TInt SourceVerse(TInt paragraph) const override;
  int TextWidth(const std::string& text) override;
  bool WordLookup() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MouseHyperText();
  void Forget();
  bool Display();
  void ShowText(const std::string& text);
  void Place();
  std::string WindowFontName() const;

  QPointer<QWidget> sourceForm_;
  QPointer<plat::RichBox> sourceControl_;
  TMwpCntrl* sourceBlock_ = nullptr;  // lives in the source form
  bool autoPopup_ = true;
  bool handCursor_ = false;
  int boxWidth_ = 0;
};

// The stack: element 0 the base window made with the main window, the last the current one.
const std::vector<QPointer<TFloatingWindow>>& FloatingWindows();
TFloatingWindow* CurrentFloatingWindow();
// Grows the stack by a window owned by owner (shown over owner's top-level window), current,
// hidden, named "FloatingWindow" + its index.
void CreateFloatingWindow(QWidget* owner);
// Frees every window above the base and hides the base.
void HideAllFloatingWindows();
// Frees the windows above window (nullptr: every one).
void DeleteFloatingWindows(TFloatingWindow* window);
// Frees the current window and shows the one below ("Floater:DeleteFloatingWindow - Floating
// Window Ptr corrupted" when there is none).
void DeleteFloatingWindow();

// The source form kinds: 1 a live document window, 2 the editor, 3 a floating window, 0 else.
int FormType(const QWidget* form);
bool IsValidForm(const QWidget* form);
// Whether the widget lies in a floating window.
bool InFloatingWindow(const QWidget* widget);
// True while a pop-up moves the focus to its source box itself (that is no entry into the box).
bool FloatingWindowFocusing();
