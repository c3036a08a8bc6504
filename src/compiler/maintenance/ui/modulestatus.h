// Tools > Module Status: the installed modules against "Internet.Lst" on four pages (modules
// with a newer edition, listed modules not installed, and at the power-user level modules
// newer than the list and catalogue modules the list does not know), printed on "PRN" or a
// row's download link shown as text. The lists come from compiler/maintenance/modulestatus_core.h.
#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "compiler/maintenance/modulestatus_core.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

class TModuleStatus : public QDialog {
  Q_OBJECT
 public:
  explicit TModuleStatus(QWidget* parent = nullptr);

  QTabWidget* PageControl;
  QWidget* ModulesToUpdateTab;
  QWidget* NewModulesTab;
  QWidget* InternetModulesToUpdateTab;
  QWidget* UnusedBibleCtlModulesTab;
  QListWidget* ModulesToUpdate;
  QListWidget* NewModules;
  QListWidget* InternetModulesToUpdate;
  QListWidget* UnusedBibleCtlModules;
  QPushButton* CmdPrint;
  QPushButton* CmdUpdate;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  // The loaded lists; empty until FormShow, dropped on Exit.
  TModuleStatusLists Status;

  void FormShow();
  void LoadForm();
  void PageControlChange();
  void ModulesToUpdateDblClick();
  void NewModulesDblClick();
  void InternetModulesToUpdateClick();
  // The selected row's download link, shown as text when allowed; nothing is opened.
  void CmdUpdateClick();
  void CmdPrintClick();
  void CmdExitClick();
  void CmdHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QListWidget* PageList(int page) const;
  bool shown_ = false;
  // The caption and page captions of message 205 as the file holds them, for the printer.
  std::string caption_;
  std::array<std::string, 4> pageCaptions_;
};

// Tools > Module Status: shows the form modally over the owner and frees it. False when
// "Internet.Lst" is missing (the form then shows empty lists).
bool ShowModuleStatus(QWidget* owner);
