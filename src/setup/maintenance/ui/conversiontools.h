// The Conversion Tools dialog over the window-free rules of setup/maintenance/toolform.h.
#pragma once

#include <QDialog>

#include "setup/maintenance/toolform.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;

class TConversionTools : public QDialog {
  Q_OBJECT
 public:
  explicit TConversionTools(QWidget* parent = nullptr);
  QLabel *ToolsLab, *InputFileLab, *OutFileLab, *ParmsLab;
  QListWidget* Tools;
  QComboBox *InputFile, *OutputFile, *Parms;
  QPushButton *CmdBrowseInput, *CmdBrowseOutput, *CmdOK, *CmdExit, *CmdHelp;
  QFileDialog *OpenDialog = nullptr, *SaveDialog = nullptr;
  toolform::TConversionToolsForm state;
  int ToolList() const { return state.tool; }
  void ToolsClick();
  void CmdBrowseInputClick();
  void CmdBrowseOutputClick();
  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FromState();
  void ToState();
  bool shown_ = false;
};
