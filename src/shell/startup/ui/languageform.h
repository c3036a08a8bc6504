// The language page: the list of the languages Install.Msg offers, OK, and a hint box.
#pragma once

#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;
class TLanguageTable;
namespace plat {
class RichBox;
}

class TLanguage : public QDialog {
  Q_OBJECT

 public:
  TLanguage(TLanguageTable& table, QWidget* parent = nullptr);
  QListWidget* Languages = nullptr;
  QPushButton* CmdOK = nullptr;
  plat::RichBox* Install = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void CmdOKClick();
  TLanguageTable& table_;
};

// Installs the page as the start-up's language runner (shown through the modal runner).
void InstallLanguagePage();
