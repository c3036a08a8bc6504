// labels: gui shell archives partdetails
// The shell gives the Backup and Restore dialogs its input histories (newest first, the dialog's
// push on top) once its study side is installed; removed, the dialogs run on the defaults.
#include <gtest/gtest.h>

#include <QApplication>

#include "setup/archives/archiveforms.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/keyrtns.h"
#include "support/testmain.h"

namespace {

TEST(ArchiveServices, TheDialogsGetTheShellsHistories) {
  InitialKeyRtns();
  KeyPush("/backups/one/", archiveforms::kFolderHistory);
  KeyPush("/backups/two/", archiveforms::kFolderHistory);
  EXPECT_TRUE(archiveforms::formServices().History(archiveforms::kFolderHistory).empty()) << "the default";
  InstallStudyShell();
  archiveforms::TArchiveFormServices& s = archiveforms::formServices();
  EXPECT_EQ(s.History(archiveforms::kFolderHistory), (std::vector<std::string>{"/backups/two/", "/backups/one/"}));
  s.PushHistory("/backups/three/", archiveforms::kFolderHistory);
  EXPECT_EQ(KeyEntries(archiveforms::kFolderHistory),
            (TStringList{"/backups/three/", "/backups/two/", "/backups/one/"}));
  EXPECT_FALSE(s.SystemToolsVisible()) << "no main window";
  RemoveStudyShell();
  EXPECT_TRUE(archiveforms::formServices().History(archiveforms::kFolderHistory).empty());
  KeyEnd();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
