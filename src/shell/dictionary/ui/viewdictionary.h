// The View Dictionary window: a dictionary's word list through the dictionary view routines
// (shell/dictionary/dictctl.h), or in library mode a library's contents tree, with the list of
// dictionaries or libraries below and a history of the positions shown, so that Exit steps
// back. The main window creates one on first use and keeps it (ViewDictionaryForm).
#pragma once

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

#include "engine/links/library.h"
#include "shell/dictionary/dictctl.h"

class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class TStaticText;

inline constexpr int kViewDictionaryMessages = 262;

struct TDictionaryHistoryEntry {
  TNoteType NoteType = 12;  // 12: the list of all dictionaries
  TNotePtr NotePtr = -1;
  TInt NoteNmbr = -1;
  TInt CurrentItem = 0;
  TInt WindowTop = 0;
  bool LibraryMode = false;
  TInt SelectedNode = 0;
};

class TViewDictionary : public QDialog, public TDictionaryForm {
  Q_OBJECT
 public:
  explicit TViewDictionary(QWidget* parent = nullptr);
  ~TViewDictionary() override;

  QFrame* Panel;
  TStaticText *DictionaryEntryLab, *DictionaryItemsLab, *DictionariesLab, *LibraryItemsLab;
  QComboBox* DictionaryEntry;
  QListWidget* DictionaryItems;
  QListWidget* Dictionaries;
  QScrollBar* DictionaryScrollBar;
  QTreeWidget* LibraryItems;
  QPushButton *CmdEdit, *CmdOK, *CmdExit, *CmdHelp;

  TDictionary Dictionary;
  TLibraryView Library;
  std::string DictionaryCaption, DictionariesCaption, LibraryCaption, LibrariesCaption;
  bool LibraryMode = false;
  TNoteType NoteType = 12;
  TNotePtr NotePtr = -1;
  TInt NoteNmbr = -1;
  int ItemsHeight = 0, TreeHeight = 0;
  int HistoryIndex = -1;
  std::vector<TDictionaryHistoryEntry> History;
  bool Shown = false;

  void FormInit(TNoteType noteType, TNotePtr notePtr, TInt currentItem, TInt windowTop, TInt selectedNode,
                bool libraryMode, TInt noteNumber);
  void FormShow();
  void FormStack() override;
  void FormStackRefresh();
  bool FormUnStack(bool keep);
  void FormSetType(bool libraryMode);
  void FormAdjustDisplay();
  // sender: true for the user's click, false when the program calls it.
  void DictionariesClick(bool userClick);
  void CmdOKClick();
  void CmdExitClick();
  void CmdEditClick();
  void CmdHelpClick();
  void DictionaryEntryChange();

  // TDictionaryForm.
  void SetOKEnabled(bool on) override;
  void DictionariesClick() override { DictionariesClick(false); }
  void HideForm() override;
  void ShowFormAgain() override;
  void CloseForm() override;

  // The records on the controls.
  void ShowView();
  // FormShow or a routine closed the window.
  bool Closing() const { return closing_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TLibraryModulesBox& Modules() { return LibraryMode ? Library.ModulesBox : Dictionary.ModulesBox; }
  void MeasureWindowSize();
  void ShowTree();
  int showing_ = 0;
  bool closing_ = false;
};

// The main window's one View Dictionary window: made on first use, forgotten when closed by
// Close All Windows.
TViewDictionary* ViewDictionaryForm();
TViewDictionary& CreateViewDictionaryForm(QWidget* parent);
// Runs the window modally until it closes; it is kept for the next use.
void ShowViewDictionary(TViewDictionary& form);
// Closes and forgets the window.
void CloseViewDictionaryForm();
// The window exists and is not in library mode.
bool IsDictionaryActive();
