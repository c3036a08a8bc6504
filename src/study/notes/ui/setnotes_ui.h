// The Select Notes dialog "SelectNotes" of Library > Selection Preferences: a tab per kind of
// module over the rules of study/notes/setnotes.h, the module check list, the default module list
// and the multiple-selection, Select All and Clear All buttons. OK, Exit, Escape and the
// close box all save and close.
#pragma once

#include <QDialog>

#include "study/notes/setnotes.h"

class QListWidget;
class QPushButton;
class QTabBar;
class TCheckListBox;
class TStaticText;

class TSelectNotes : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectNotes(QWidget* parent = nullptr);
  ~TSelectNotes() override;

  const SetNotes::TSelectNotesModel& Model() const { return model_; }
  bool Done() const { return done_; }

  QTabBar* SelectItem;
  TCheckListBox* NtsList;
  QListWidget* DefaultNoteSet;
  TStaticText *NtsPrompt, *DefaultNoteSetLab;
  QPushButton *CmdSelectItems, *CmdSelectAll, *CmdClearAll, *CmdOK, *CmdExit, *CmdHelp;

  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void SelectItemChange(int tab);
  void ShowModel();
  void TakeChecks();
  void TakeDefault();
  void Toggle(int row);

  SetNotes::TSelectNotesModel model_;
  int listHeight_ = 0;
  bool shown_ = false, done_ = false, updating_ = false;
};

// Shows the dialog modally; a new desktop state follows.
void RunSelectNotes();
