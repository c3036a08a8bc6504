// The getting-started tutorial menu and the Bible stories: TVrnTutorial (a strip of picture
// buttons and menus that open the tutorial's pages), TBibleLand (the stories' list) and
// TShowBibleStory (a story page by page), each over the window-free rules in setup/.
#pragma once

#include <QDialog>

#include "setup/viewers/biblelnd.h"
#include "setup/viewers/tutorial.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTextEdit;
class TPanel;

class TVrnTutorial : public QDialog {
  Q_OBJECT
 public:
  explicit TVrnTutorial(QWidget* parent = nullptr);
  QMenuBar* MenuBar;
  QAction* Menus[tutorial::kMenus];  // mnuFile, mnuEdit, mnuView, mnuLibrary, mnuAudio, mnuTools, mnuWindow
  TPanel* Panel;
  QPushButton* F[tutorial::kButtons];
  QLabel* MenuItemHelp;
  QPushButton *CmdSetup, *CmdTutorial, *CmdQuestions, *CmdHowTo, *CmdTips, *CmdToolBar, *CmdExit;
  QCheckBox* DoNotShowTutorialMenu;
  tutorial::TVrnTutorialForm state;
  // A topic button or menu: opens the tutorial's page of its tag.
  void OnClick(int tag);
  void DoNotShowTutorialMenuClick(bool checked);
  void CmdExitClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
};

class TBibleLand : public QDialog {
  Q_OBJECT
 public:
  explicit TBibleLand(QWidget* parent = nullptr);
  QLabel* BibleLandTitle;
  QListWidget* BibleLandStoryList;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;
  biblelnd::TBibleLandForm state;
  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TShowBibleStory : public QDialog {
  Q_OBJECT
 public:
  explicit TShowBibleStory(QWidget* parent = nullptr);
  void FormInit(int firstLine, const TStringList& lines, const std::string& folder);
  QTextEdit* StoryText;
  TPanel* Panel2;
  QLabel* Image;
  QPushButton *CmdPrevious, *CmdNext, *CmdExit, *CmdHelp;
  biblelnd::TShowBibleStoryForm state;
  void CmdNextClick();
  void CmdPreviousClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpFrame();
  bool shown_ = false;
};
