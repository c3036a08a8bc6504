// The editor window's window-free half: the workspaces (one per tab) with the working copy
// every routine works on, the line window the edit box holds, loading a workspace, caret
// placement, merging the box back, the caption and the title. The form (window/ui/vrneditor.h)
// derives from it and gives it the box, the tabs, the caption and the scroll bar; tests give
// it fakes. gEditorForm is the one open editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/window/editbox.h"
#include "editor/window/workspace.h"

class QComboBox;
namespace plat {
class RichBox;
}

class TEditorWindow {
 public:
  TEditorWindow() = default;
  virtual ~TEditorWindow() = default;
  TEditorWindow(const TEditorWindow&) = delete;
  TEditorWindow& operator=(const TEditorWindow&) = delete;

  // ---- workspaces ----
  std::vector<TWorkSpace> WorkSpaces;  // in tab order
  int TabIndex = -1;                   // the current tab
  TWorkSpace WS;                       // the working copy of the current workspace

  // ---- the line window ----
  int VisibleLines = 0, ReloadMargin = 0, LeadLines = 0, WindowLines = 200, BoxLines = 0;
  // The window could not be loaded into the box: the box is empty and read-only and nothing is
  // merged back until a load succeeds.
  bool Unloaded = false;

  // ---- the editor ----
  int EditorMode = 0;  // 0 normal, 1 dictionary entry, 2 accounting, 3 directory backup
  const void* CallerForm = nullptr;
  std::string SearchText, ReplaceText;
  int InsertMode = 1;             // 1 insert, 0 overwrite
  int RangeStart = -1, RangeEnd = -1;  // the mouse range kept for click-to-move
  bool HyperTextMode = false;     // following a link (EditorHyperTextMode)
  int UpdateCount = 0;

  // ---- what the form gives ----
  virtual TEditBox& Box() = 0;
  virtual int TabCount() const = 0;
  virtual void AddTab(const std::string& caption) = 0;
  virtual void DeleteTab(int index) = 0;
  virtual void SetTabCaption(int index, const std::string& caption) = 0;
  virtual void SetTabToolTip(int, const std::string&) {}
  // Selects the tab without running the tab change.
  virtual void SelectTab(int index) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The scroll bar, with its change handler suppressed.
  virtual void SetScrollBar(int max, int position) = 0;
  virtual int ScrollBarPosition() const { return 0; }
  // The mouse cursor: no-drop for a read-only box, arrow in insert mode, drag in overwrite mode.
  virtual void SetCursorShape() {}
  // The pop-up menu's Format entry (off for a read-only file).
  virtual void EnableFormatEntry(bool) {}
  // The outermost update bracket: hourglass, drawing suspended, caret destroyed; and back.
  virtual void UpdateBeginView() {}
  virtual void UpdateEndView() {}
  virtual void ProcessMessages() {}
  // The Delete group forgets the copy of the line it changed.
  virtual void ForgetUndoLine() {}

  // ---- what the shell calls (editor/editor.h) ----
  // The identity the shell passes as the sender when the editor asks (the form's QObject).
  virtual const void* Sender() const { return this; }
  virtual void BringToFront() {}
  virtual void RefreshFonts() {}
  virtual void FormMouseWheel(int delta) {}
  virtual void FormInit(const void* caller, int isTextFile, TNoteType noteType, TNotePtr notePtr, TInt noteNumber,
                        const TStringList& fileNames, const std::string& findText, TInt gotoLine, TInt gotoColumn,
                        int editorMode) {}
  // The view window (TileModal fills it) sized and its box.
  virtual void FormResizeViewWindow() {}
  virtual plat::RichBox* ViewWindowBox() { return nullptr; }
  virtual void ShowViewWindow() {}
  // The box's cut, copy and paste (the main window's Edit menu).
  virtual void BoxCommand(int command) {}
  // Closes the editor as Quit's Exit does (questions asked); false when it stayed open.
  virtual bool CloseEditor() { return false; }
  // The file an untitled workspace is saved as (the save dialog); "" when the user gave none.
  virtual std::string AskSaveName() { return {}; }

  // ---- 5.101 ----
  void SetDisplayLimits();
  bool Reload(int line) const;
  bool ReloadWithDirection(int line, bool down) const;
  // Merges the box back into the document (nothing while unloaded or unchanged).
  void WorkSpaceQuickSave();
  void WorkSpaceSave();
  void WorkSpaceRefresh();
  void WorkSpaceOpen();
  // With a tab (a tab click): the current workspace saved and the tab's taken; -1 after a
  // close or a reformat. Then a forced refresh.
  void WorkSpaceChange(int tab = -1);
  void WorkSpaceClose();
  void WorkSpaceClear();
  // False when the user keeps a changed workspace (question 294 answered No).
  bool FormClear();
  void FormCaptionSet(const std::string& text);
  // What the workspace's tab shows: its caption, but for a text file "(" + the file's name +
  // ")", the whole path (the caption) being the window's caption and the tab's tip.
  static std::string TabText(const TWorkSpace& ws);
  // The caption from the box's caret (the scroll bar moved to the caret's row when asked).
  void FormMemoBoxClick(bool moveScrollBar = false);
  std::string CaptionText() const;
  // The workspace's title: "(" file ")" for a text file; for a module entry the verse
  // reference (verse notes) or the entry number (Hebrew lexicon with a leading "0"), then
  // " (" abbreviation ")".
  void Edit_Title(TWorkSpace& ws);
  std::string TitleText(const TWorkSpace& ws) const;
  // The box writable unless the folder cannot be written, the file is the catalogue list of the
  // user data folder, the module is a compiled database or the file has no write bits; then
  // read-only, the Format entry off and, unless NotePtr is 1, message 135 with the file.
  void FormReadOnly(const std::string& file);
  // FormInitial's loading of the working copy (steps 2, 3, 5 and 6 without the form's look).
  void LoadWorkingCopy();
  // The clipboard's text inserted at the caret (EditorPasteClipboard).
  void PasteClipboardText();

  // The update bracket, nested.
  void UpdateBegin();
  void UpdateEnd();
  class TUpdate {
   public:
    explicit TUpdate(TEditorWindow& w) : w_(w) { w_.UpdateBegin(); }
    ~TUpdate() { w_.UpdateEnd(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TEditorWindow& w_;
  };

  // The document's lines (never null once a workspace exists).
  TStringList& Lines() { return *WS.Lines; }
  int LineCount() const { return WS.Lines ? static_cast<int>(WS.Lines->size()) : 0; }
  // Caret row and column from CaretOffset.
  void CaretFromOffset();
  // Inserts text (CR LF line ends) into the document at an offset; the caret is not moved.
  static void InsertIntoLines(TStringList& lines, int offset, const std::string& text);

 protected:
  void StoreWorkingCopy();
  TLineWindow LineWindow() const;
};

// The open editor; null while none is open.
extern TEditorWindow* gEditorForm;
