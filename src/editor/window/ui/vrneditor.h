// The editor window TVrnEditor (form VrnEditor): one sub-window of the main window's document
// area holding a tab per workspace, the edit box that shows a window of the current
// workspace's lines, the tool bar of 14 command groups that give way to a row (or two) of
// labels while a group is open, a view window for rich text, the right-margin line and the
// pop-up menu PopEdit. Its window-free half is TEditorWindow; the text operations its commands
// call are EditorOperations(); it reaches the shell through EditorShell::shell().
//
// Keys are the window's own: its actions' and PopEdit's short cuts first, then FormKeyDown,
// then the box. No Qt short cut is live inside it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "editor/window/editorwindow.h"
#include "editor/window/groups.h"
#include "editor/window/operations.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/richbox.h"

class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;

// The edit box: a rich-text box in plain mode that keeps the editor's line model whole. A text
// it cannot hold whole (over its limit, or with a character its code page lacks, which would
// read back as "?") is not loaded, and typing or pasting such input is refused.
class TEditMemo : public plat::RichBox, public TEditBox {
  Q_OBJECT
 public:
  explicit TEditMemo(QWidget* parent = nullptr);
  // The code page of the box's font character set.
  void SetCharset(int charset);
  // The text fits the box and every byte of it reads back as itself.
  bool Holds(const std::string& bytes) const;
  // Characters typed or pasted over the selection would still fit and show as themselves.
  bool Accepts(const QString& typed) const;

  std::string Text() const override { return text(); }
  bool Load(const std::string& text) override;
  void Clear() override { clear(); }
  int LineCount() const override;
  std::string Line(int index) const override { return line(index); }
  int SelStart() const override { return selStart(); }
  int SelLength() const override { return selLength(); }
  void SetSelection(int start, int length) override;
  int FirstVisibleLine() const override { return firstVisibleLine(); }
  void ScrollToLine(int line) override;
  void ScrollCaret() override { scrollCaret(); }
  int VisibleLines() const override;
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool on) override { setReadOnly(on); }
  void SetFocus() override {
    if (isVisible()) setFocus();
  }

 signals:
  void doubleClicked(QPoint client);

 private:
  // Every line of a document ends in CR LF, so the box's text ends in one: the empty paragraph
  // after it is no line. The caret stays out of it, and an edit that took the line end away
  // gives it back.
  void KeepFinalLineEnd();
  void KeepCaretInText();
  bool Loading = false;
  bool Adjusting = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// A label of a command group: a plain text whose "&" underlines the key that follows it.
class TCommandLabel : public TStaticText {
  Q_OBJECT
 public:
  explicit TCommandLabel(QWidget* parent = nullptr);
  int Tag = 0;
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class TVrnEditor : public QWidget, public TEditorWindow {
  Q_OBJECT

 public:
  explicit TVrnEditor(QWidget* parent = nullptr);
  ~TVrnEditor() override;

  // ---- components (objectName = component name) ----
  TPanel* ToolBar;
  std::array<QPushButton*, kGroupCount> CmdButtons{};  // CmdFile ... CmdDelete
  std::array<TCommandLabel*, kMaxLabels> Labels{};     // Label00 ... Label17
  TStaticText* InputTextLab;
  QComboBox* InputText;
  QPushButton* CmdBrowse;
  QTabBar* EditorFiles;
  TEditMemo* MwpBox;
  QScrollBar* VScrollBar;
  plat::RichBox* ViewWindow;
  QFrame* Margin;
  QTimer* FormTimer;
  QMenu* PopEdit;
  std::array<QAction*, 38> PopItems{};
  // ActionFile ... ActionDelete, then ActionSaveExit, ActionCursorPreviousWord, ActionCursorNextWord.
  std::array<QAction*, 17> Actions{};
  QPointer<QFileDialog> OpenDialog, SaveDialog;

  // ---- state of the commands and keys ----
  bool CommandActive = false;
  int CommandGroup = -1;
  TGroupText Group;                      // the shown group's labels and keys
  std::array<std::string, kGroupCount> GroupTexts;
  TStringList CutBuffer;
  TMarkRect MarkRect;
  int SpaceWidth = 8;
  int TimerMode = 0;        // 1 caret update, 3 open the Cursor group
  int PendingCaret = -1;    // a box offset set by the mouse
  std::string AltDigits;
  int UndoRow = -1;         // the box row the Delete group touched, its text
  std::string UndoText;
  bool Consumed = false, AltGr = false, ByClick = false, PromptCancelled = false;
  // The open group is the Delete group Alt opened or the Cursor group Ctrl opened: it lasts
  // only while that key is held and the editor has the focus.
  bool GroupHeld = false;
  // Closes a held group whose key is no longer down, or every held group (the focus went).
  void CloseHeldGroup(Qt::KeyboardModifiers held, bool focusLost);
  bool SuppressScroll = false;
  bool Maximised = false;
  QRect SavedBounds;
  bool CloseQuietly = false;  // the window closes because the last workspace went
  bool SavedQuickStudy = false;
  // The cut mode for the whole run: 0 stream, 1 whole lines, 2 column block.
  static int gCutMode;

  // ---- 5.101 ----
  void FormInit(const void* caller, int isTextFile, TNoteType noteType, TNotePtr notePtr, TInt noteNumber,
                const TStringList& fileNames, const std::string& findText, TInt gotoLine, TInt gotoColumn,
                int editorMode) override;
  void FormShowInit();
  void FormInitial();
  void FormSetFont();
  void FormResize(bool byUser = false);
  // The system maximise command: the free document area, and back.
  void MaximiseToggle();
  // The sub-window's state changed from `was` (its maximise runs MaximiseToggle instead).
  void FrameStateChanged(Qt::WindowStates was);
  void FormResizeViewWindow() override;
  void WorkSpaceView();
  void HideViewWindow();
  // The last workspace closed: the editor ends (bounds, window list, menus, mode, desktop).
  void EditorEnd();

  // ---- 5.102 ----
  void ActionFunctionKey(int group);
  void ActionExecuteFunction(int n);
  void Label00Click(TCommandLabel* label);
  void ShowFunctionKeys(bool show);
  void LoadLabels(int group);
  void PositionLabels();
  void SetLabelStates(int group);
  void TakeMarkRect();
  // The prompt over the labels; answers the typed text, or the default when cancelled
  // (PromptCancelled then set). Aborts (answers the default) when the editor closed meanwhile.
  std::string ProcessInputText(int historyKind, const std::string& prompt, const std::string& defaultText);
  void SetAccountingMenus(bool enabled);
  void PopMenuSetup();
  void PopEditPopup();
  void PopItemClick(int entry);
  void RunFile(int n);
  void RunModule(int n);
  void RunSearch(int n);
  void RunCut(int n);
  void RunFontStyle(int n);
  void RunStyle(int n);
  void RunText(int n);
  void RunQuit(int n);
  void RunClipboard(int n);
  void RunCheck(int n);
  void RunCursor(int n);
  void RunDelete(int n);
  void PasteBlock();
  void SaveAllWorkspaces();

  // ---- 5.106 ----
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift, bool autoRepeat, bool keypad);
  bool FormKeyDownProcess(int key, Qt::KeyboardModifiers shift);
  bool FormKeyPress(QChar c);
  bool FormKeyUp(int key, Qt::KeyboardModifiers shift);
  void FormTimerTimer();
  void StartTimer(int mode, int ms);
  void FormMouseWheel(int delta) override;
  void MwpBoxMouseDown(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers shift);
  void MwpBoxMouseMove(QPoint client);
  void MwpBoxMouseUp(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers shift);
  void MwpBoxMousePasteText(int click);
  void FormMemoBoxDblClick();
  void VScrollBarChange(int value);
  void CaretShow();
  // A key pressed anywhere in the window: the short cuts, FormKeyDown, then FormKeyPress; true
  // when the box must not get it.
  bool KeyPressed(QKeyEvent& key);

  // ---- TEditorWindow ----
  TEditBox& Box() override { return *MwpBox; }
  int TabCount() const override;
  void AddTab(const std::string& caption) override;
  void DeleteTab(int index) override;
  void SetTabCaption(int index, const std::string& caption) override;
  void SetTabToolTip(int index, const std::string& tip) override;
  void SelectTab(int index) override;
  void SetCaption(const std::string& caption) override;
  void SetScrollBar(int max, int position) override;
  int ScrollBarPosition() const override;
  void SetCursorShape() override;
  void EnableFormatEntry(bool on) override;
  void UpdateBeginView() override;
  void UpdateEndView() override;
  void ProcessMessages() override;
  void ForgetUndoLine() override;
  const void* Sender() const override { return static_cast<const QObject*>(this); }
  void BringToFront() override;
  void RefreshFonts() override;
  plat::RichBox* ViewWindowBox() override { return ViewWindow; }
  void ShowViewWindow() override;
  void BoxCommand(int command) override;
  bool CloseEditor() override;
  std::string AskSaveName() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void FormDestroy();
  void WatchChildren();
  void ApplyBoxText(int row, const std::string& text, int column);
  int BoxRow() const;
  int BoxColumn() const;
  // Rows the Enter and wrap rules changed written into the box, the caret put on the result.
  void ApplyBoxLines(int row, const TStringList& before, const TStringList& after, int caretRow, int caretColumn);
  bool FindInDocument(bool next);
  // The sub-window the shell placed the editor in, else the editor itself.
  QWidget* Frame();
  bool frameWatched_ = false, resizing_ = false;
  bool destroyed_ = false;
};

// The editor window made for the shell's document area; the caller places it.
TVrnEditor* CreateVrnEditor(QWidget* parent);
