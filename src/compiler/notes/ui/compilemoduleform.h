// Edit > Compile Module and Edit > Check Module (TCompileModule), and Tools > System Tools
// (TSelectTool). The runs themselves are in compiler/notes/compilemodule.h; each chosen module runs
// in its own System Tools dialog in auto-run.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class TCompileModule : public QDialog {
  Q_OBJECT
 public:
  explicit TCompileModule(QWidget* parent = nullptr);

  QLabel* ModuleNameLab;
  QListWidget* ModuleName;
  QCheckBox *CheckBlanks, *CheckAns, *CheckGrammarErrors, *CheckOrphans, *AllowImbeddedBrackets, *CreateControlFile,
      *CheckStrict, *SelectAll, *ForceCompile;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;

  int Mode = 1;  // 1 compile, 0 check
  std::string CurrentModule;
  bool Ran = false;  // OK ran the chosen modules

  void FormInit(int mode);
  void FormShow();
  void SelectAllClick();
  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SaveSettings();
  bool shown_ = false;
};

class TSelectTool : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectTool(QWidget* parent = nullptr);

  QLabel* SelToolLab;
  QListWidget* ToolList;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;

  int Chosen = -1;  // the tool OK started

  void FormShow();
  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick() {}

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
};
