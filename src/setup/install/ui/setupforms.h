// The forms of the setup phase: the backdrop TInstall, the folder page TSetupDirectory and the
// copy page TSetUpFileCopy, and the Qt side of setup::TSetupUi over them.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "setup/install/setupdirectory.h"
#include "setup/install/setupui.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class TPanel;
class TStaticText;

// The designed size of a setup page, kept on every resize (nothing while the height is 0).
void SaveFormSize(QWidget& form, int& height, int& width);
void RestoreFormSize(QWidget& form, int height, int width);

class TInstall : public QWidget {
  Q_OBJECT
 public:
  explicit TInstall(std::function<void()> setUpRtn, QWidget* parent = nullptr);
  void SetColour(setup::TBackdropColour colour);
  setup::TBackdropColour Colour() const { return colour_; }
  TPanel* Panel1;

 signals:
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormActivate();
  std::function<void()> setUpRtn_;
  bool runOnce_ = false;
  setup::TBackdropColour colour_ = setup::TBackdropColour::Blue;
  int height_ = 0, width_ = 0;
};

class TSetupDirectory : public QDialog {
  Q_OBJECT
 public:
  TSetupDirectory(setup::TSetupDirectoryState& state, QWidget* parent = nullptr);
  TStaticText *InstallMessage, *DirectoryNameLab, *DataDirectoryNameLab, *SharedDirectoryNameLab, *ExitMessage;
  QLineEdit *DirectoryName, *DataDirectoryName, *SharedDirectoryName;
  QPushButton *CmdBrowse1, *CmdBrowse2, *CmdBrowse3, *CmdOK, *CmdExit, *CmdDefault;
  bool Accepted() const { return accepted_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void Show();     // the state into the controls
  void Collect();  // the edits into the state
  void CmdOKClick();
  void CmdExitClick();
  void CmdDefaultClick();
  void Browse(int which);
  setup::TSetupDirectoryState& s_;
  bool accepted_ = false, showing_ = false;
  int height_ = 0, width_ = 0;
};

class TSetUpFileCopy : public QDialog {
  Q_OBJECT
 public:
  explicit TSetUpFileCopy(std::function<void()> run, QWidget* parent = nullptr);
  QProgressBar* Gauge;
  TStaticText *Msg13, *SourcePath, *Msg2, *DestinationPath;
  QPushButton* CmdOK;
  QTimer* Timer;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void FormActivate();
  void TimerTimer();
  void CmdOKClick();
  std::function<void()> run_;
  bool activated_ = false;
  int height_ = 0, width_ = 0;
};

// Installs the Qt forms as the setup's user interface.
void InstallSetupForms();

// The forms the installed interface shows at this moment (tests; null when none).
TInstall* CurrentBackdrop();
TSetUpFileCopy* CurrentCopyPage();
