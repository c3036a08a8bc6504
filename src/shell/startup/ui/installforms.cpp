#include "shell/startup/ui/installforms.h"

#include "platform/qt/screenfacts_qt.h"
#include "shell/documents/ui/dispimg_ui.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/printforms.h"
#include "shell/links/ui/searchforms.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/startup/ui/startupstatus.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/links/ui/toolrunner_ui.h"
#include "shell/documents/ui/verselistview_ui.h"
#include "study/clipboard/ui/selwp_ui.h"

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
  InstallSelectWordProcessor();
  InstallEditorShell();
  InstallSystemToolRunner();
}
