// The Tools > Diagnostics dialogs (Test Video Adapter, Test Mouse Buttons, Test Printer,
// System Resources, Test Help Messages) and the PDA HotSync dialog, each a form over the
// window-free rules of its unit in setup/.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "setup/diagnostics/helptest.h"
#include "setup/maintenance/pdasync.h"
#include "setup/diagnostics/tstmouse.h"
#include "setup/diagnostics/tstprint.h"

class QLabel;
class QListWidget;
class QPushButton;
class TCheckListBox;
class TPanel;

class TTstVideo : public QDialog {
  Q_OBJECT
 public:
  explicit TTstVideo(QWidget* parent = nullptr);
  QLabel* Instruction;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;
  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
};

class TTestMouse : public QDialog {
  Q_OBJECT
 public:
  explicit TTestMouse(QWidget* parent = nullptr);
  TPanel* MainPanel;
  TPanel* Panels[tstmouse::kPanels];  // TstLeft .. tstLeftRightDbl
  TPanel* Counts[tstmouse::kPanels];  // TstLeftCnt .. TstLeftRightDblCnt
  QLabel* tstKeyBoard;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;
  tstmouse::TTestMouseForm state;
  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowCounts();
  bool shown_ = false;
};

// The system's print queues through Qt's printing support.
std::unique_ptr<tstprint::TPrintQueues> SystemPrintQueues();

class TTstPrinter : public QDialog {
  Q_OBJECT
 public:
  // Queues null: the system's.
  explicit TTstPrinter(QWidget* parent = nullptr, std::unique_ptr<tstprint::TPrintQueues> queues = nullptr);
  QLabel *PrintHelpLbl, *PrintStatusLbl;
  QPushButton *CmdOK, *CmdExit, *CmdHelp, *CmdPrinter;
  QTimer* Timer1;
  tstprint::TTstPrinterForm state;
  void CmdOKClick();
  void Timer1Timer();
  void CmdPrinterClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  std::unique_ptr<tstprint::TPrintQueues> queues_;
  bool shown_ = false;
};

class TResources : public QDialog {
  Q_OBJECT
 public:
  explicit TResources(QWidget* parent = nullptr);
  QLabel* Labels[13];  // Windows version, the seven memory values, the five folders
  QLabel* Values[8];
  TPanel* Folders[5];  // ExecPath, DataPath, SharedUserData, CdPathDirectory, AudioPath
  QLabel* ScreenSizeInfo;
  QPushButton* CmdOK;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LayOutFolders();
  bool shown_ = false;
};

class TTestVorlanHelps : public QDialog {
  Q_OBJECT
 public:
  explicit TTestVorlanHelps(QWidget* parent = nullptr);
  QLabel *HelpsToTestLab, *DefectiveHelpsLab, *ProgressIndicator;
  QListWidget *HelpsToTest, *DefectiveHelps;
  QPushButton *CmdTest, *CmdPass, *CmdFail, *CmdObsolete, *CmdHjp, *CmdExit, *CmdHelp;
  helptest::TTestVorlanHelpsForm state;
  void CmdPassClick();
  void CmdFailClick();
  void CmdObsoleteClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  bool shown_ = false;
};

class TPDAHotsync : public QDialog {
  Q_OBJECT
 public:
  explicit TPDAHotsync(QWidget* parent = nullptr);
  QLabel* SelectModuleLab;
  TCheckListBox* SelectModules;
  QLabel* FileCopyStatus;
  QPushButton *CmdOK, *CmdCancel, *CmdHelp;
  pdasync::TPDAHotsyncForm state;
  void CmdOKClick();
  void CmdCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
};
