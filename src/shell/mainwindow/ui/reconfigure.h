// Tools > Reconfigure System (form "Reconfigure"): edits the additional module folders
// (shell/startup/modulefolders.h) and then resets the program, so the next start finds every module
// again. The folder controls stay disabled until Advanced unless folders are listed.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class TStaticText;

class TReconfigure : public QDialog {
  Q_OBJECT
 public:
  explicit TReconfigure(QWidget* parent = nullptr);

  QGroupBox* Advanced;
  TStaticText* DirectoryListLab;
  QListWidget* DirectoryList;
  TStaticText* DirectoryLab;
  QComboBox* Directory;
  QPushButton* CmdAdd;
  QPushButton* CmdDelete;
  QPushButton* CmdBrowse;
  QPushButton* CmdAdvanced;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;
  TStaticText* ResetMessage;

  void FormShow();
  void CmdAddClick();
  void CmdBrowseClick();
  void CmdDeleteClick();
  void DirectoryListClick();
  void CmdAdvancedClick();
  void SetAdvanced(bool enabled);
  // Saves the folders, closes and resets the program; a failed save is reported and the
  // dialog stays open.
  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick();
  // While the folder box holds text Enter adds it, otherwise Enter is OK; Esc is Exit, F1
  // Help. key becomes 0 when taken.
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool shown_ = false;
};

// Opens the dialog modally over the owner.
void ShowReconfigure(QWidget* owner);
