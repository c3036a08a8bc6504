#include "setup/viewers/tutorial.h"

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks_ext.h"

namespace tutorial {

bool ShowTutorialMenu() {
  LoadUserConfiguration();
  return !gConfigDoNotShowTutorialMenu;
}

bool DeletePowerPointTutorialFromHardDrive() {
  const std::string folder = gProgramPath + "Tutor" + "ENG";
  if (File_Exists(folder + ".CHM")) return true;  // the pages of the current tutorial
  return DirectoryDeleteTree(folder);
}

std::string TutorialFile() {
  for (const std::string& language : {gOpt.Language, std::string("ENG")}) {
    const std::string file = plat::ResolvePath(gProgramPath + "Tutor" + language + ".CHM");
    if (!language.empty() && !file.empty() && File_Exists(file)) return file;
  }
  return "";
}

bool OpenTutorialTopic(int context) {
  const std::string file = TutorialFile();
  const std::string page = file.empty() ? "" : HelpPageForContext(file, context);
  if (page.empty()) {
    StartupLog("Tutorial: no page for context " + std::to_string(context) +
               (file.empty() ? " (no tutorial file)" : " in " + file));
    return false;
  }
  const std::string title = HelpPageTitle(page);
  return plat::hooksExt().helpViewer->Show(page, title);
}

TTutorialLayout LayOut(const std::vector<int>& widths, int top, int height) {
  TTutorialLayout layout;
  int left = 0;
  for (int w : widths) {
    layout.buttons.push_back({left, top, w, height});
    left += w;
  }
  layout.panelWidth = left + 2;
  layout.formWidth = left + 10;
  return layout;
}

void FormShow(TVrnTutorialForm& form) {
  GetMessage(kSection, form.caption);
  GetMessage(0, form.menuItemHelp);
  for (std::string& b : form.buttons) GetMessage(0, b);
  CheckExcessMessageLines();
  form.doNotShow = !ShowTutorialMenu();
}

void CmdExitClick(TVrnTutorialForm& form) {
  gConfigDoNotShowTutorialMenu = form.doNotShow;
  SaveUserConfiguration();
  form.closed = true;
}

}  // namespace tutorial
