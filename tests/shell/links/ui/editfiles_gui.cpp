// labels: gui editor
// Files the maintenance tools hand over open in the editor, each in a workspace of its own, with
// the tool's return mode (the directory backup's command file: 3, so that the backup comes back
// when the editor closes); without a main window they are shown in the text viewer.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <fstream>
#include <memory>

#include "editor/editor.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "setup/maintenance/maintenancehooks.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/links/setuplinks.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/editormessages.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class EditFiles : public ::testing::Test {
 protected:
  std::unique_ptr<TMdiForm> form;
  vrntest::Sandbox sandbox;

  void SetUp() override {
    ASSERT_EQ(vrntest::LoadEditorMessages(sandbox.root()), 0);
    gUserDataPath = sandbox.root();
    ResetMdiCtl();
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->resize(1000, 700);
    form->show();
    vrntest::Pump(50);
    MenuInit();
    form->f.ReadyFlag = true;
    InstallEditorShell();
    InstallSetupLinks();
  }
  void TearDown() override {
    if (gEditorForm) {
      auto* editor = dynamic_cast<TVrnEditor*>(gEditorForm);
      editor->CloseQuietly = true;
      delete editor;
    }
    SetMaintenanceHost(nullptr);
    RemoveEditorShell();
    form.reset();
    MdiForm = nullptr;
    ResetChildDisplays();
    ResetMdiCtl();
    ResetMsgs();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = sandbox.root() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(EditFiles, TheCommandFileOpensInTheEditorInBackupMode) {
  const std::string bat = Write("Backup.Bat", "Copy \"/a/x.txt\" \"/b/x.txt\"\r\n");
  const std::string log = Write("Tools.Err", "one error\r\n");
  maintenanceHost().EditFiles({bat, log}, 3);
  vrntest::Pump(20);
  ASSERT_TRUE(IsEditorActive());
  auto* editor = dynamic_cast<TVrnEditor*>(gEditorForm);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EditorMode, 3);
  ASSERT_EQ(editor->WorkSpaces.size(), 2u);
  // The first file is the last tab and the one shown.
  EXPECT_EQ(editor->WS.FileName, bat);
  EXPECT_EQ(editor->MwpBox->text(), "Copy \"/a/x.txt\" \"/b/x.txt\"\r\n");
  EXPECT_EQ(editor->WS.IsTextFile, 1);
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("editor"), "backupbat");
}

// The editor disables the main menu's tools while it is open; closing it gives each item the
// state it had before: Copy CD Files to Disk, disabled without a CD, stays disabled.
TEST_F(EditFiles, ClosingTheEditorGivesTheMenuItemsBackTheirStates) {
  TMenuModel* menu = form->Menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasItem(miToolsCopyCDFilesToDisk));
  menu->SetEnabled(miToolsCopyCDFilesToDisk, false);
  menu->SetEnabled(miToolsRestore, true);
  maintenanceHost().EditFiles({Write("Backup.Bat", "Copy \"/a/x.txt\" \"/b/x.txt\"\r\n")}, 3);
  vrntest::Pump(20);
  ASSERT_TRUE(IsEditorActive());
  EXPECT_FALSE(menu->Enabled(miToolsRestore));
  EXPECT_FALSE(menu->Enabled(miToolsCopyCDFilesToDisk));
  auto* editor = dynamic_cast<TVrnEditor*>(gEditorForm);
  editor->CloseQuietly = true;
  editor->close();
  vrntest::Pump(20);
  ASSERT_FALSE(IsEditorActive());
  EXPECT_TRUE(menu->Enabled(miToolsRestore));
  EXPECT_FALSE(menu->Enabled(miToolsCopyCDFilesToDisk));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
