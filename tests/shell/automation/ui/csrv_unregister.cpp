// labels: unit setup
// "/unregserver" removes the automation server's activation file only when it starts this
// program (never another program's), and an installation for the whole system has
// its activation file under its prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/installplace.h"
#include "foundation/winsys_system.h"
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
  EXPECT_EQ(HandleCSrvCommandLine("/unregserver", hd + "Vrn"), 0);  // a missing file is no error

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
