// The CD and folder maintenance dialogs: Directory Backup, Add Supplementary CD Material, CD
// Options, Copy CD Files to Disk, Delete Files from Disk and Verify CD-ROM, each a form over
// the window-free rules of its unit in setup/.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <functional>

#include "setup/cd/addcd.h"
#include "setup/cd/cdopt.h"
#include "setup/cd/copy2hd.h"
#include "setup/cd/deletehd.h"
#include "setup/maintenance/dirbkup.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/cd/testcd.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class RichBox;
}

// A run inside a dialog: its status line, messages let run, and the dialog's stop flag.
class TFormEvents : public TMaintenanceEvents {
 public:
  TFormEvents(QLabel* status, const bool* stop) : status_(status), stop_(stop) {}
  void Status(const std::string& text) override;
  bool Pump() override;

 private:
  QPointer<QLabel> status_;
  const bool* stop_;
};

// The dialogs of the tools as modal runners of setup/maintenance/maintenancehooks.h, owned by the
// window mainWindow answers.
void InstallMaintenanceForms(std::function<QWidget*()> mainWindow);

class TDirectoryBackup : public QDialog {
  Q_OBJECT
 public:
  explicit TDirectoryBackup(QWidget* parent = nullptr);

  QLabel* SourceDirectoryLab;
  QComboBox* SourceDirectory;
  QPushButton* SetSource;
  QLabel* TargetDirectoryLab;
  QComboBox* TargetDirectory;
  QPushButton* SetTarget;
  QCheckBox* QuickCheck;
  QLabel* Status;
  QPushButton* CmdStart;
  QPushButton* CmdEdit;
  QPushButton* CmdExec;
  QPushButton* CmdCancel;
  QPushButton* CmdHelp;

  dirbkup::TDirectoryBackupForm state;

  void CmdStartClick();
  void CmdEditClick();
  void CmdExecClick();
  void CmdCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ToState();
  void FromState();
  bool shown_ = false, running_ = false;
};

class TAddCD : public QDialog {
  Q_OBJECT
 public:
  explicit TAddCD(QWidget* parent = nullptr);

  QLabel* SelectionLab;
  QListWidget* Selection;
  QLabel* DescriptionLab;
  plat::RichBox* Description;
  QCheckBox* CmdCopyAll;
  QLabel* FreeSpace;
  QLabel* Status;
  QPushButton* CmdCopy;
  QPushButton* CmdBrowse;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  addcd::TAddCDForm state;

  void CmdCopyClick();
  void CmdBrowseClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  void CloseIfDone();
  bool shown_ = false, running_ = false;
};

class TCDOption : public QDialog {
  Q_OBJECT
 public:
  explicit TCDOption(cdopt::TCDOptionForm& state, QWidget* parent = nullptr);

  QLabel* Label;
  QCheckBox* Boxes[cdopt::kSets];
  QPushButton* CmdOK;

  cdopt::TCDOptionForm& state;

  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
};

class TCopyCD : public QDialog {
  Q_OBJECT
 public:
  explicit TCopyCD(QWidget* parent = nullptr);

  // Copy-everything mode, before the dialog is shown.
  void FormInit(bool copyAll);

  QLabel* SelectionLab;
  QListWidget* Selection;
  QCheckBox* CmdCopyAll;
  QLabel* FreeSpace;
  QLabel* Status;
  QPushButton* CmdCopy;
  QPushButton* CmdCopyCD;
  QPushButton* CmdSelect;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  copy2hd::TCopyCDForm state;

  void CmdCopyClick();
  void CmdCopyCDClick();
  void CmdSelectClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show();
  void FromState();
  bool shown_ = false, running_ = false;
};

class TDeleteHDFiles : public QDialog {
  Q_OBJECT
 public:
  explicit TDeleteHDFiles(QWidget* parent = nullptr);

  QLabel* DeleteItemsLab;
  QListWidget* DeleteItems;
  QPushButton* CmdDelete;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  deletehd::TDeleteHDForm state;

  void CmdDeleteClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  bool shown_ = false;
};

class TVerifyCD : public QDialog {
  Q_OBJECT
 public:
  explicit TVerifyCD(QWidget* parent = nullptr);

  QLabel* ErrorListLab;
  QPlainTextEdit* ErrorList;
  QLabel* Status;
  QPushButton* CmdOK;
  QPushButton* CmdLockCD;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  testcd::TVerifyCDForm state;

  void CmdOKClick();
  void CmdLockCDClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  bool shown_ = false, running_ = false;
};
