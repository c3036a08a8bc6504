#include "shell/ui/installforms.h"

#include "platform/qt/screenfacts_qt.h"
#include "shell/ui/dispimg_ui.h"
#include "shell/ui/dispnote_ui.h"
#include "shell/ui/messagedialog.h"
#include "shell/ui/popmenus.h"
#include "shell/ui/printforms.h"
#include "shell/ui/searchforms.h"
#include "shell/ui/smalldialogs.h"
#include "shell/ui/startupstatus.h"
#include "shell/ui/studyhooks_ui.h"
#include "shell/ui/verselistview_ui.h"

void InstallShellForms(std::function<QWidget*()> mainWindow) {
  plat::InstallQtScreen(std::move(mainWindow));
  InstallMessageDialog();
  InstallStartupStatusWindow();
  InstallMultiSelect();
  InstallSearchForms();
  InstallStudyShell();
  InstallPopMenus();
  InstallVerseListViews();
  InstallDispNote();
  InstallDispImg();
  InstallPrintForms();
}
