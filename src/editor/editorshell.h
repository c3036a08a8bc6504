// What the editor needs of the shell: the main window's settings and menus, its window list,
// Quick Study panel, dictionary view and commands, the input histories and the one-line input,
// the floating look-up window, the clipboard, the display windows' rich-text header and markup
// tables, and the dialogs that save the editor's text as a note or an entry. Declared once
// here; the shell installs its side (shell/links/ui/editorhooks_ui.cpp). The default sees no
// main window: it keeps its own settings and histories, opens nothing and never blocks.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class QComboBox;
class QWidget;
namespace plat {
class RichBox;
}

namespace EditorShell {

struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TShell {
 public:
  TShell();
  virtual ~TShell() = default;

  // ---- the main window's settings ----
  virtual bool MainWindowExists() { return false; }
  virtual std::string SearchText() { return search_; }
  virtual void SetSearchText(const std::string& text) { search_ = text; }
  virtual std::string ReplaceText() { return replace_; }
  virtual void SetReplaceText(const std::string& text) { replace_ = text; }
  virtual int RightMargin() { return margin_; }
  virtual void SetRightMargin(int column) { margin_ = column; }
  virtual bool ShowRightMargin() { return showMargin_; }
  virtual void SetShowRightMargin(bool on) { showMargin_ = on; }
  virtual bool WrapEditorText() { return wrap_; }
  virtual void SetWrapEditorText(bool on) { wrap_ = on; }
  // The tool bar shows pictures only (icon mode) and their size.
  virtual bool IconMode() { return false; }
  virtual int IconSize() { return 22; }
  // The editor's bounds the main window remembers (saved with the desktop).
  virtual TBounds EditorBounds() { return bounds_; }
  virtual void SetEditorBounds(const TBounds& bounds) { bounds_ = bounds; }
  // The free client rectangle of the document area.
  virtual TBounds ChildArea() { return {0, 0, 800, 600}; }
  // The reference style of menu captions (1, 2 or 3).
  virtual int MenuCaptionStyle() { return 1; }
  // The verse style of references the editor links: 0 English, 1 French, 2 German.
  virtual int VerseStyle() { return 0; }
  // A line for the main window's status bar (long formatting runs say what they do).
  virtual void StatusText(const std::string&) {}
  virtual bool NewWindowFlg() { return newWindow_; }
  virtual void SetNewWindowFlg(bool on) { newWindow_ = on; }

  // ---- the main window's parts ----
  virtual bool QuickStudyVisible() { return false; }
  virtual void SetQuickStudyVisible(bool) {}
  virtual void QSFormResize() {}
  // The entries the open editor disables: supplementary material, desktops, tools, exit,
  // import module, customer file, reconfigure, copy CD, delete files, restore, Quick Study.
  virtual void EnableMainMenuItems(bool) {}
  // Every menu item whose name begins "mnu" (so that Alt does not reach the menu bar).
  virtual void EnableMnuItems(bool) {}
  // The editor's entry in the Window menu (tag -2).
  virtual void WindowListAdd(const std::string&) {}
  virtual void WindowListUpdate(const std::string&) {}
  virtual void WindowListDelete() {}
  // The document windows set up their tabs again (their copies go to the editor or not).
  virtual void ChildrenRefreshTabs() {}
  virtual void CloseViewDictionary() {}
  // Steps the View Dictionary window back on its history and, when that worked, opens it again.
  virtual void ViewDictionaryStepBack() {}
  // Posts a message (CMExecuteAccounting, CMExecuteBackup) to the main window.
  virtual void PostMainWindowMessage(unsigned) {}
  virtual void EnvDeskTopSave() {}
  // Continues a shutdown that waited for the editor.
  virtual void ShutDownProgram() {}
  // Gives the focus to the form that opened the editor, when it still exists.
  virtual void FocusCaller(const void*) {}
  // The main window's Edit Note, Edit Module and Edit Text File commands; sender the editor
  // (insert into its workspace) or null (a new workspace).
  virtual void EditNoteClick(const void*) {}
  virtual void EditModuleClick(const void*) {}
  virtual void EditTextFileClick(const void*) {}
  // Takes the main window's modal passage window over into the editor's view window (its
  // text, caret and selection) and closes it; nothing without one.
  virtual void TileModal(const void* editor) {}
  // The Show Passage dialog in mode 179 and the Show Topics dialog in mode 181 with the lines.
  virtual void SaveAsNote(const void* editor, const TStringList&) {}
  virtual void SaveAsModuleEntry(const void* editor, const TStringList&) {}
  virtual std::string DefaultDirectory() { return {}; }
  virtual void SaveDefaultDirectory(const std::string&) {}

  // ---- input ----
  virtual TStringList History(int kind);
  virtual void KeyPush(const std::string& text, int kind);
  // The modal one-line input over the combo box (Browse shown when asked); its text in the
  // program's code page, the single character Esc (27) when cancelled.
  virtual std::string GetTextData(QComboBox* control, bool browse) { return std::string(1, '\x1B'); }

  // ---- the floating look-up window ----
  virtual void DelayFloatingWindow() {}
  virtual void HideFloatingWindows() {}
  // A mouse move over the editor's box (a point of its viewport).
  virtual void MouseMoveRtn(QWidget* form, plat::RichBox* box, int x, int y, TNoteType noteType, TNotePtr version,
                            TNotePtr notePtr, TInt noteNumber) {}

  // ---- the clipboard ----
  virtual void ClipGetText(std::string& text) { text = clip_; }
  virtual void ClipPutText(const std::string& text) { clip_ = text; }
  virtual void ClipClr() { clip_.clear(); }

  // ---- what the text operations ask of the main window ----
  // The preference "English Grammar Check".
  virtual bool EnglishGrammarCheck() { return false; }
  virtual void SetBusyCursor(bool) {}
  // The progress window of a long save, captioned with the document's title, and its end.
  virtual void ProgressBegin(const std::string&) {}
  virtual void ProgressEnd() {}
  // Closes every note window that shows the entry (its text is about to change).
  virtual void CloseNoteWindows(TNoteType, TNotePtr, TInt) {}
  // After the entry was written: the passage windows that show its verse (verse notes), the
  // note windows on it (their edit-focus timer started) and, for verse notes, the
  // cross-reference and search windows refreshed; synchronised scrolling held off meanwhile.
  virtual void RefreshForEntry(TNoteType, TNotePtr, TInt) {}
  // The openers a link in the editor reaches (TB_Note, TB_Image, TB_Text and TB_Xref on the
  // main Bible version).
  virtual void OpenNote(const std::string& noteLang, TNoteType, TNotePtr, TInt entry, const std::string& target) {}
  virtual void OpenImage(const std::string& noteLang, TNotePtr, TInt image, TNoteType sourceType,
                         TNotePtr sourcePtr) {}
  virtual void OpenPassage(TInt verse) {}
  virtual void OpenVerseList(const TVerseListArray& verses, TInt contextVerse) {}

  // ---- the display boxes ----
  // The rich-text header of a display box for a Bible version.
  virtual std::string BuildRTFHeader(TNotePtr) { return "{\\rtf1\\ansi "; }
  // Resets a box for display.
  virtual void ControlInit(plat::RichBox&) {}

  // ---- the spelling check ----
  // The preferences dialog at a page (6 the editor's, where the system dictionary is chosen).
  virtual void ShowPreferences(int page) {}
  // The spelling dialog's "ignore numbers, file names and Internet addresses" box, kept on
  // the main window between checks.
  virtual bool SpellIgnoreNumbersFilenamesInternetAddresses() { return spellIgnore_; }
  virtual void SetSpellIgnoreNumbersFilenamesInternetAddresses(bool on) { spellIgnore_ = on; }
  // Shows the spelling check dialog (TSpellCheck) modally over the lines; the default has
  // no dialog and leaves them.
  virtual void SpellCheckDialog(TStringList& lines, TNoteType noteType, TNotePtr notePtr) {}
  // The Latin parser knows the word (no parser: false).
  virtual bool LatinDefinition(const std::string& word) { return false; }

 private:
  std::string search_, replace_, clip_;
  int margin_ = 75;
  bool showMargin_ = false, wrap_ = true, newWindow_ = false, spellIgnore_ = true;
  TBounds bounds_;
  TStringList history_[27];
};

// The installed shell; never null.
TShell& shell();
// nullptr puts the default back (with its settings and histories cleared).
void SetShell(TShell* shell);
// Whether a shell was installed (the default answers for an editor without a program).
bool ShellInstalled();

}  // namespace EditorShell
