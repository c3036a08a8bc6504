// The System Tools dialog: the five paths and parameters, the status line and the log box over
// the driver of compiler/driver/batch.h. In auto-run it hides its paths and buttons, runs at once and
// closes when the run ends.
#pragma once

#include <QDialog>

#include <memory>

#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TSystemToolsDialog : public QDialog {
  Q_OBJECT
 public:
  // A dialog of its own state, prepared for the tool (FormInit).
  TSystemToolsDialog(int tool, std::int32_t referenceVersion, bool autoRun, bool useHistory, QWidget* parent = nullptr);
  // A dialog over a state its caller prepared (and may already have shown to the driver).
  explicit TSystemToolsDialog(TSystemTools& state, QWidget* parent = nullptr);
  ~TSystemToolsDialog() override;

  QLabel *SourcePathLab, *DestinationPathLab, *WorkingPathLab, *ControlParmsLab, *ControlPathLab;
  QComboBox *SourcePath, *DestinationPath, *ControlParms, *ControlPath;
  QLineEdit* WorkingPath;
  QLabel* RunStatus;
  QPlainTextEdit* SystemLog;
  QPushButton *CmdOK, *CmdCancel, *CmdExit, *CmdHelp;

  TSystemTools& State() { return *state_; }

  void FormShow();
  void AutoRunInit();
  void CmdOKClick();
  void CmdCancelClick();
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void ToBoxes();
  void FromBoxes();
  void Refresh();
  std::unique_ptr<TSystemTools> own_;
  TSystemTools* state_;
  std::unique_ptr<compiler::LogBox> savedLog_;
  std::unique_ptr<compiler::StatusLine> savedStatus_;
  std::unique_ptr<compiler::Questions> savedQuestions_;
  std::unique_ptr<compiler::MessagePump> savedPump_;
  bool shown_ = false;
};
