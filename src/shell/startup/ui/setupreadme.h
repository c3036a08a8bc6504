// The setup's pages the shell opens: the What's New viewer TSetupReadMe (Help > What's New, and
// after a first start's catalogue rebuild) and the page for visually impaired users TVIForm
// (the first start after an installation in screen-reader mode).
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TStaticText;
namespace plat {
class RichBox;
}

class TSetupReadMe : public QDialog {
  Q_OBJECT
 public:
  explicit TSetupReadMe(QWidget* parent = nullptr);
  // FormShow's work: the captions and the file; false when there is nothing to show.
  bool FormShow();
  plat::RichBox* ReadMe;
  QPushButton *CmdPrint, *CmdOK;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CmdPrintClick();
  int height_ = 0, width_ = 0;
};

class TVIForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVIForm(QWidget* parent = nullptr);
  void FormShow();
  plat::RichBox* VIText;
  TStaticText* VITextLab;
  QCheckBox* VISupport;
  QPushButton *CmdOK, *CmdHelp;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CmdOKClick();
  int height_ = 0, width_ = 0;
};

// Runs the What's New viewer modally (nothing when there is no What's New file).
void ShowSetupReadMe(QWidget* parent);
// Installs both pages as the start-up's runners.
void InstallSetupPages();
