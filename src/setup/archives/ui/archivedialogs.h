// Tools > Backup and Tools > Restore: the forms over the rules of setup/archives/archiveforms.h.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <memory>

#include "setup/archives/archive.h"
#include "setup/archives/archiveforms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Events of a run inside a dialog: messages through the message file, the status line, and
// the dialog's Exit as the stop flag.
class TDialogArchiveEvents : public arc::TProgramArchiveEvents {
 public:
  explicit TDialogArchiveEvents(QLabel* status) : status_(status) {}
  bool Pump() override;
  void Status(const std::string& text) override;
  std::int64_t FreeKb(const std::string& folder) override;

 private:
  QPointer<QLabel> status_;
};

class TBackup : public QDialog {
  Q_OBJECT
 public:
  explicit TBackup(QWidget* parent = nullptr);

  QLabel* NotesTitle;
  QListWidget* NoteNames;
  QLabel* BK_DirectoryLab;
  QComboBox* BK_Directory;
  QPushButton* CmdBrowse;
  QLabel* RangeTitle;
  QLineEdit* RangeText;
  QPushButton* CmdSetRange;
  QGroupBox* CompressTitle;
  QRadioButton* CompressOK;
  QRadioButton* Compressoff;
  QRadioButton* InternetFormat;
  QCheckBox* ShowTextModules;
  QLabel* Status;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  archiveforms::TBackupForm state;

  void FormShow();
  void CmdOKClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  bool shown_ = false;
  bool running_ = false;
  std::unique_ptr<TDialogArchiveEvents> events_;
};

class TRestr : public QDialog {
  Q_OBJECT
 public:
  explicit TRestr(QWidget* parent = nullptr);

  QLabel* RS_DirectoryLab;
  QComboBox* RS_Directory;
  QPushButton* CmdBrowse;
  QLabel* FileLab;
  QListWidget* TitleBox;
  QLabel* Status;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  archiveforms::TRestoreForm state;

  void FormShow();
  void DirectoryChange(const QString& folder);
  void CmdOKClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void FromState();
  bool shown_ = false;
  bool running_ = false;  // a restore is going: Exit only asks it to stop
  std::unique_ptr<TDialogArchiveEvents> events_;
};
