// The Import/Export Notes dialog "ImportNotes" of File > Import > Module and File > Export >
// Module: a module, a range or the user's verse list, a folder with its history, Append,
// the sequence check, batch mode and the From Date. The transfers are study/notes/in_notes.h.
//
// A run keeps the dialog on the screen: Exit or a close request then sets the stop flag, the
// run ends after the note it is at, the note buffer is written out and the dialog closes; OK
// does nothing while a run is going on. The dialog changes no current folder.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <string>

#include "study/notes/in_notes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TImportNotes : public QDialog {
  Q_OBJECT
 public:
  // CreateFormInit: the mode (the source file name the design passes is empty from both
  // menu commands and is not used).
  explicit TImportNotes(bool importMode, const std::string& text = {}, QWidget* parent = nullptr);
  ~TImportNotes() override;

  bool ImportMode() const { return import_; }
  bool AutoStart() const { return autoStart_; }
  bool Running() const { return running_; }
  // The last run's state and outcome.
  const InNotes::TExchange& LastRun() const { return x_; }

  QListWidget* IN_Name;
  QLineEdit *IN_Range, *In_FromDate;
  QGroupBox* IN_Action;
  QCheckBox *IN_Append, *IN_Sequence, *IN_BatchMode, *In_VerseList;
  QComboBox* In_Directory;
  QPushButton *CmdSetRange, *CmdBrowse, *CmdOK, *CmdExit, *CmdHelp;
  TStaticText *IN_NameLab, *IN_Prompt, *IN_DirectoryLab, *In_FromDateLab;

  void IN_NameClick();
  // OK; byKey for a key press, typed or posted (no sender).
  void CmdOKClick(bool byKey);
  void CmdExitClick();
  void CmdSetRangeClick();
  void CmdBrowseClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  class Events;
  void FormShow();
  void IN_Init();
  void FolderChange();
  void VerseListOption();
  void SetRangeControls(bool on);
  std::string Folder() const;
  bool ExportFileThere() const;

  bool import_;
  bool shown_ = false, autoStart_ = false, running_ = false, stop_ = false, byKey_ = false;
  InNotes::TExchange x_;
  QElapsedTimer pumped_;
};

// Shows the dialog modally (mode 1 import, 0 export).
void RunImportNotes(bool importMode);
