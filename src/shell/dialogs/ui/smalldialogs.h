// The small input dialogs: one line with a history (TDialogBox), the editor's borderless
// drop-down over an input control (TGetTextData) and the two-list chooser for a check-list
// box (TMultiSelect).
#pragma once

#include <QDialog>
#include <QPointer>

#include <string>

class QComboBox;
class QListWidget;
class QPushButton;
class TCheckListBox;
class TStaticText;

class TDialogBox : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogBox(QWidget* parent = nullptr);
  void FormInit(const std::string& initialText, int messageNumber);
  int HistoryType() const { return historyType_; }

  TStaticText* DLPrompt;
  QComboBox* DLText;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CmdOKClick();
  int message_ = 0, helpTopic_ = 0, historyType_ = 3;
};

class TGetTextData : public QDialog {
  Q_OBJECT
 public:
  explicit TGetTextData(QWidget* parent = nullptr);
  QComboBox* InputText;
  QPushButton* CmdBrowse;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend void GetTextDataFormInit(QComboBox& control, bool browse);
  void Finish(const QString& text);
  QPointer<QComboBox> control_;
};

void InitialGetText();
void FinalGetText();
// Shows the drop-down over the control until Enter, Esc (the control gets character 27) or
// Browse (the control gets an empty text).
void GetTextDataFormInit(QComboBox& control, bool browse);
TGetTextData* GetTextDataForm();

class TMultiSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TMultiSelect(QWidget* parent = nullptr);
  // flag 1: several selections; 0: exactly one.
  void FormInit(TCheckListBox& box, int messageNumber, int flag);

  TStaticText* SelectFromLab;
  TStaticText* SelectedLab;
  QListWidget* SelectFrom;
  QListWidget* Selected;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void MoveToSelected(int row);
  void MoveToSelectFrom(int row);
  void CmdOKClick();
  QPointer<TCheckListBox> box_;
  int flag_ = 1, helpTopic_ = 130;
  bool filled_ = false;
};

// Installs TMultiSelect as the dialog of DoCheckList.
void InstallMultiSelect();
