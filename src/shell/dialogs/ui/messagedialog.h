// The program's message box (installed as plat::MessageDialog). Types: 0 warning, 1 error,
// 2 information (OK), 3 question (Yes, No, and Help with a help topic).
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class TStaticText;
class TImage;

// 6 after Yes/OK, 7 after No/Cancel or a close without a button.
extern int gMessageBoxResult;

class TMessageDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageDialog(QWidget* parent = nullptr);
  void FormInit(const std::string& text, const std::string& caption, int type, const std::string& helpTopic);
  void FitWholeText();

  TStaticText* FormText;
  TImage* Icon;
  QPushButton* CmdYes;
  QPushButton* CmdNo;
  QPushButton* CmdHelp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Answer(int result);
  std::string helpTopic_;
};

// Installs TMessageDialog as the program's message box.
void InstallMessageDialog();
