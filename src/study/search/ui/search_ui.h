// The search dialog "Search": the search text, the modules and the range of a word or
// phrase search, its run through the engine, the word wheel and the result windows.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TCheckListBox;
class TStaticText;

namespace Srch {

class TSearch : public QDialog {
  Q_OBJECT
 public:
  explicit TSearch(QWidget* parent = nullptr);
  // true: word search, false: phrase search.
  void FormInit(bool wordSearch);

  QComboBox *DLText, *DLSearchRange;
  TCheckListBox* DLSearchdataBase;
  QRadioButton *WordSearch, *PhraseSearch;
  QCheckBox *SchWindow, *MultiDataBaseSearch, *SearchUserVerseList, *ShowBiblesOnly, *ShowAlternateVersions;
  QPushButton *CmdOK, *CmdExit, *CmdHelp, *CmdSetRange, *CmdSelect, *CmdSelectAll, *CmdClear;
  TStaticText *DLPrompt, *DLSearchRangeLab, *DLSearchDataBaseLab;

  TNoteType SearchNoteType = 5, ResultNoteType = 12;
  TNotePtr SearchNotePtr = 0, ResultNotePtr = -1;
  bool WordSearchMode = false, GreekInput = false;
  std::string ModuleAbr, PhraseCaption, WordCaption;

  void SelectModule(int index);
  void EnableSearchRange();
  void CmdOKClick();
  void CmdSetRangeClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  std::string GetSearchText();
  void SelectModuleInit();
  void SetSearchVersion(TNoteType noteType, TNotePtr notePtr);
  void UpdateSearchRange();
  bool SetSearchRange(TNoteType noteType, TNotePtr notePtr);
  int SearchExec();
  bool DoSearch(bool phrase);
  void ExecuteSearch();
  void ModeClick();
  void ToggleItem(int row);
  void DLTextChange();
  void EnableOK();
  int CheckedCount() const;
  void LoadHistory(QComboBox* box, int type);
  std::string ItemAbr(int row) const;

  std::string typed_;
  bool ended_ = false;
};

}  // namespace Srch

// The menu items' and the Quick Study button's entry: creates, initialises and shows the
// dialog (true word search, false phrase search).
void ShowSearchDialog(bool wordSearch);
