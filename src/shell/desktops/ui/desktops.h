// The Desktops dialog (form "DeskTops"): one tab a page for loading, creating, the daily
// desktop, locking, deleting, renaming, saving over and merging desktops. The page rules are
// shell/desktops/desktopdialog.h's; this form renders them.
#pragma once

#include <QDialog>

#include <string>

#include "shell/desktops/desktopdialog.h"

class TStaticText;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

class TDeskTops : public QDialog {
  Q_OBJECT
 public:
  explicit TDeskTops(QWidget* parent = nullptr);
  // Sets the page before the dialog is shown.
  void FormInit(int page);
  int Page() const { return page_; }
  const TDeskTopsLayout& Layout() const { return layout_; }

  QTabBar* TabControl;
  QListWidget* DeskTopList;
  TStaticText* NewDesktopNameLab;
  QLineEdit* NewDeskTopName;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;
  QPushButton* CmdDefault;

  void FormInitial();
  void TabControlChange(int index);
  void CmdOKClick();
  void DeskTopListClick();
  void DeskTopListDblClick();
  void NewDeskTopNameChange();
  void CmdHelpClick();
  void CmdExitClick();
  void CmdDefaultClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CmdLoad(bool merge);
  void CmdCreate();
  void CmdDaily();
  void CmdDelete();
  void CmdRename();
  void CmdSaveAs();
  const TDeskTopsEntry* SelectedEntry() const;
  void Render();
  void FocusPage();

  int page_ = 0;
  int remembered_ = -1;
  int listTop_ = 0, nameTop_ = 0;
  std::string lockMarker_, dailyTitle_;
  TDeskTopsLayout layout_;
};

// Opens the dialog modally on a page.
void ShowDeskTops(int page);
