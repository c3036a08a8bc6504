// labels: unit startup shell hardening
// The Backup dialog's compression is the desktop's setting from the moment the main window
// starts: what the dialog leaves is what the desktop saves, what a loaded desktop says is what
// the dialog offers; the end of the window lets the dialog go back to a setting of its own.
#include <gtest/gtest.h>

#include "engine/notes/notes.h"
#include "setup/archives/archiveforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/startup/autoload.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/startup.h"
#include "support/catalogue_support.h"

namespace {

class Host : public TMainWindowHost {
 public:
  void CloseWindow() override {}
  int ClientWidth() const override { return 1200; }
  int WindowWidth() const override { return 1210; }
  int WindowHeight() const override { return 900; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

class BackupCompression : public cattest::CatalogueTest {
 protected:
  Host host;
  void SetUp() override {
    CatalogueTest::SetUp();
    gProgramPath = sandbox.Dir("pgm");
    gUserDataPath = sandbox.Dir("user");
    InitialDLLNotes();
    ResetAutoLoad();
    gToday = [] { return std::string("20991231"); };
    archiveforms::BindBackupCompression(nullptr);
    archiveforms::BackupCompression() = 0;
  }
  void TearDown() override {
    archiveforms::BindBackupCompression(nullptr);
    MdiForm = nullptr;
    CatalogueTest::TearDown();
  }
};

TEST_F(BackupCompression, TheDialogsSettingIsTheDesktops) {
  // The start fails later (no language is installed here); the window is the main one by then.
  FormShow(host);
  ASSERT_EQ(MdiForm, &host);
  host.f.BackupCompression = 2;  // a desktop loaded with "BackupCompression=Internet"
  EXPECT_EQ(archiveforms::BackupCompression(), 2);
  archiveforms::BackupCompression() = 1;  // the dialog closed with compression off
  EXPECT_EQ(host.f.BackupCompression, 1);

  PShutdown();
  EXPECT_EQ(MdiForm, nullptr);
  archiveforms::BackupCompression() = 0;
  EXPECT_EQ(host.f.BackupCompression, 1) << "the ended window's field is no longer written";
}

}  // namespace
