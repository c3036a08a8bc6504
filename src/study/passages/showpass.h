// The Show Passage dialog's state and rules without widgets: the book, chapter, verse and
// module lists with their selections and top rows, the chosen modules, the loaded module
// code, the reference, the step-by-step state and what OK does in each of the four modes.
// The form (study/passages/ui/showpass_ui.h) shows this state and hands its clicks and keys back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
class TMdiChild;

namespace ShowPass {

// The modes are also the message sections of their texts.
inline constexpr int kEditNote = 178, kSaveAsNote = 179, kViewNote = 263, kViewPassage = 264;
// The module code no loaded version has, so the first selection loads the books.
inline constexpr std::uint8_t kUndefinedModuleCode = 9;

// One list box: its rows, the selected row (-1 none) and the top row.
struct TListState {
  std::vector<std::string> items;
  int selected = -1, top = 0;
  int columns = 1;
  bool visible = true;
};

// One entry of the module list: its title and the module it names.
struct TModuleItem {
  std::string title;
  TNotePtr notePtr = -1;
};

// What RefreshBox sees of a document window.
struct TReuseCandidate {
  int kind = -1;
  TNoteType noteType = 12;
  bool minimised = false;
  std::uint8_t moduleCode = 0;  // of the module the window shows
};
// RefreshBox's choice: -1 no window is reused (a new one is wanted), 0 the active window,
// otherwise 1 + the index of the window among the others in creation order.
int ReuseChoice(bool newWindowTicked, int kind, TNoteType noteType, std::uint8_t targetCode,
                const TReuseCandidate* active, const std::vector<TReuseCandidate>& inCreationOrder);

// The step-by-step style's layout of a list.
struct TStepGeometry {
  int left = 0, width = 0;
};

class TModel {
 public:
  // ---- state (read by the form) ----
  const void* caller = nullptr;  // as FormInit got it
  int mode = kViewPassage;
  int helpTopic = 141;
  const TStringList* noteLines = nullptr;  // mode 179: the editor's lines (not owned)
  TNotePtr chosenNote = 0, chosenVersion = 0, bookVersion = 0;
  std::uint8_t loadedCode = kUndefinedModuleCode;
  std::string reference;  // what OK works on, in the module's character set
  bool failed = false;
  int stepState = 0;
  TInt startVerse = 0;
  std::string takenText;  // the child window's selection

  TListState books, chapters, verses;
  std::vector<TModuleItem> modules;
  int moduleSelected = -1;
  std::uint8_t bookCodePage = 0;  // the book list's and the reference box's code page
  std::string bookFontName;       // and their font, the default font of that code page

  std::string referenceText;  // the reference box, in Windows characters
  std::vector<std::string> history;  // the reference box's drop-down
  std::string title, styleName1, styleName2, modeTitle;
  std::string promptCaption, windowCaption, bookCaption, chapterCaption, verseCaption, moduleCaption,
      readMeCaption, associatedCaption;
  bool windowVisible = true, windowEnabled = true, windowTicked = false;
  bool associatedVisible = false, associatedTicked = false;
  bool readMeVisible = true, readMeEnabled = false;
  bool okEnabled = true;
  bool promptVisible = true, moduleListVisible = true;
  std::string optionCaption;  // FormOption's caption
  // In the step-by-step style the reference box sits beside FormOption.
  bool referenceMoved = false;

  // ---- the form's hooks ----
  // Hides and closes the dialog and lets pending messages run (CmdEditNote); unset: nothing.
  std::function<void()> closeAndPump;
  // The calling object now: nullptr once it has gone; unset: `caller`.
  std::function<const void*()> callerNow;

  // ---- routines ----
  void FormInit(const void* caller, int mode, const TStringList* noteLines);
  void SelectModuleInit(TNoteType noteType, TNotePtr notePtr);
  void SelectModule();
  void ModuleListClick(int row);
  void LoadBooks();
  void LoadChapters();
  void LoadVerses();
  // The reference box from the lists (only when a control asked for it).
  void ShowReference();
  // The list clicks; true when the step-by-step style is done and OK is to be clicked.
  bool BookListClick(int row, int top);
  bool ChapterListClick(int row, int top);
  bool VerseListClick(int row, int top);
  // Typing in the reference box.
  void DLTextChange(const std::string& text);
  // Up or Down in the reference box: the next older history entry, wrapping.
  void DLTextKeyDown();
  // FormShow: true when OK is to run as soon as the dialog is shown.
  bool FormShowEarlyOK() const;
  // OK: true when the dialog closes.
  bool CmdOKClick(const std::string& boxText);
  // Step-by-step style. FormOptionClick and ChangeState answer true when OK is to be clicked.
  bool FormOptionClick();
  bool ChangeState();
  void SetTitle();
  void SetVisible(bool visible);
  // RefreshBox: true when an existing window was reused.
  bool RefreshBox(int kind, TNoteType noteType, TInt verse, TNotePtr notePtr);

  // The step-by-step geometry: the inner width and the lists' remembered places.
  int fullWidth = 600;
  TStepGeometry bookPlace{10, 150}, chapterPlace{170, 50}, versePlace{240, 50};

 private:
  int BookCount() const;
  bool CmdEditNote();
  bool CmdEditNotesSaveAs();
  bool CmdViewNote(bool counterpart);
  bool CmdViewPassage(bool counterpart);
  // The reference's verse in the book version; 0, reported with the message, when it names none.
  TInt ReferencedVerse(int message);
  void SelectVerse(TInt verse);
  bool silent_ = false;
};

}  // namespace ShowPass
