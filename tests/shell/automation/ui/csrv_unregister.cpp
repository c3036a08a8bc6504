// labels: unit setup
// "/unregserver" moves the automation server's activation file to the trash only when it
// starts this program (never another program's) and is not reached through a linked folder,
// and an installation for the whole system has
// its activation file under its prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config/installplace.h"
#include "foundation/system/winsys_system.h"
#include "platform/inistore.h"
#include "shell/automation/ui/csrv.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

TEST(CSrvUnregister, OnlyThisProgramsActivationFileGoes) {
  vrntest::Sandbox box;
  const std::string hd = box.Dir("home/.local/share/vorlan-bible");
  plat::SetProgramFolder(hd);
  const std::string file = CSrvServiceFile();
  EXPECT_EQ(file, XdgDataHome() + "dbus-1/services/org.vorlan.VorlanBible.service");
  std::string error;
  ASSERT_TRUE(RegisterCSrvServer("/opt/other install/Vrn", error)) << error;
  const std::string other = vrntest::Sandbox::Read(file);
  EXPECT_EQ(HandleCSrvCommandLine("/unregserver", hd + "Vrn"), 0);
  EXPECT_EQ(vrntest::Sandbox::Read(file), other);  // another installation's stays
  ASSERT_TRUE(RegisterCSrvServer(hd + "Vrn", error)) << error;
  EXPECT_EQ(HandleCSrvCommandLine("/UnRegServer", "/running/copy/Vrn", hd + "Vrn"), 0);  // the setup names it
  EXPECT_FALSE(fs::exists(file));
  // It went to the trash, where the user can take it back.
  EXPECT_TRUE(fs::exists(XdgDataHome() + "Trash/files/org.vorlan.VorlanBible.service"));
  EXPECT_EQ(HandleCSrvCommandLine("/unregserver", hd + "Vrn"), 0);  // a missing file is no error

  // Reached through a linked folder (dbus-1 or services a link to a folder elsewhere), the
  // file is not the one this program wrote there: it stays, as the uninstaller's plan says.
  for (const std::string linked : {XdgDataHome() + "dbus-1/services", XdgDataHome() + "dbus-1"}) {
    SCOPED_TRACE(linked);
    fs::remove_all(XdgDataHome() + "dbus-1");
    const std::string elsewhere = box.Dir("elsewhere") + fs::path(linked).filename().string();
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::create_directories(fs::path(linked).parent_path());
    fs::create_directory_symlink(elsewhere, linked);
    ASSERT_TRUE(RegisterCSrvServer(hd + "Vrn", error)) << error;
    const std::string written = vrntest::Sandbox::Read(file);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(HandleCSrvCommandLine("/unregserver", hd + "Vrn"), 0);
    EXPECT_EQ(vrntest::Sandbox::Read(file), written);
  }
  fs::remove_all(XdgDataHome() + "dbus-1");

  // An installation for the whole system: its prefix's share folder.
  const std::string t = box.Dir("prefix");
  const std::string system = t + "lib/vorlan-bible/";
  fs::create_directories(system);
  setup::TManifest m;
  m.id = "00112233aabbccdd";
  m.scope = setup::TScope::System;
  m.source = "/media/cd/";
  ASSERT_TRUE(m.Save(system));
  plat::SetProgramFolder(system);
  EXPECT_EQ(CSrvServiceFile(), t + "share/dbus-1/services/org.vorlan.VorlanBible.service");
  plat::SetProgramFolder("");
}

}  // namespace
