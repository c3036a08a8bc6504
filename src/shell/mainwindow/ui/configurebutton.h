// The Configure Button dialog: edits one tool-bar button or function key (its menu command or
// hypertext command, icon, short cut and hint) and writes it with UpdateButton
// (shell/mainwindow/buttonconfig.h). It is a dialog, named as the design names it.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TToolBar : public QDialog {
  Q_OBJECT
 public:
  explicit TToolBar(QWidget* parent = nullptr);

  QListWidget* MenuList;     // entries carry their command value
  QListWidget* ButtonIcons;  // icon names
  QPushButton* ButtonIcon;   // the preview
  QLineEdit* ShortCutKey;
  QLineEdit* HyperText;
  QLineEdit* ButtonHintText;
  QPushButton *CmdOK, *CmdExit, *CmdHelp, *CmdDefault, *CmdDelete, *CmdClear;
  TStaticText *ButtonIconsLab, *MenuListLab, *ShortCutKeyLab, *HyperTextLab, *ButtonHintTextLab;

  void FormInit(int index, bool restore);
  void FormShow();
  void CmdOKClick();
  void CmdDeleteClick();
  void CmdClearClick();
  void CmdDefaultClick();
  void CmdOKEnable();
  // The hypertext test (Enter or leaving the edit).
  void HyperTextCheck();
  // Whether a button was written.
  bool Changed() const { return changed_; }
  int Index() const { return index_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillLists(bool previews);
  void DrawIcon(const std::string& name);
  std::string ChosenIcon() const;
  int ChosenKind() const;
  std::string PresentCaption() const;
  bool Confirm(const std::string& insert);
  int index_ = 0;
  bool restoring_ = false, changed_ = false;
};

// Edits button index modally; true when the button was written. The main window's
// ButtonConfigureDialog.
bool ConfigureButton(QWidget* parent, int index);
void InstallConfigureButtonDialog(QWidget* mainWindow);
