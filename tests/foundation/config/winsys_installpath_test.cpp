// labels: unit foundation enginegaps
// The install folder from the uninstall entry: the folder of the uninstaller's full name,
// quoted or not, blanks kept, its arguments and a folder that merely holds the name ignored.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "foundation/system/winsys_system.h"
#include "platform/inistore.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(InstallPath, TheFolderOfTheUninstallersFullName) {
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  plat::SetProgramFolder(box.Dir("program"));
  InitialWinSys();
  SetStartupLogPath(box.Dir("user"), false);
  const std::string args = " \"Vorlan Bible\" \"Vorlan Bible\" \"/home/u/Documents/Bible/\" \"/srv/b/\"";
  const std::pair<std::string, std::string> cases[] = {
      {"\"/opt/Vorlan Bible/VrnDel\"" + args, "/opt/Vorlan Bible/"},  // quoted, blanks inside
      {"/opt/Vorlan Bible/VrnDel.Exe" + args, "/opt/Vorlan Bible/"},  // as setup writes it, unquoted
      {"\"/opt/Bible/VRNDEL.EXE\"", "/opt/Bible/"},
      {"\"/opt/Bible/VrnDel", "/opt/Bible/"},           // the closing quote missing
      {"/opt/VrnDel/VrnDel", "/opt/VrnDel/"},           // a folder of that name is no file name
      {"/opt/VrnDeleted/VrnDel \"x\"", "/opt/VrnDeleted/"},
      {"/opt/My vrndel files/VrnDel", "/opt/My vrndel files/"},
      {"C:\\Bible\\VrnDel.Exe" + args, "C:\\Bible\\"},  // a stored Windows path keeps its delimiter
      {"\"/opt/Bible/Uninstall\" /opt/VrnDel", ""},     // the quoted program is another one
      {"VrnDel.Exe" + args, ""},                         // no folder to take
      {"/opt/Bible/VrnDel.Exe2", ""},
  };
  for (const auto& [uninstall, expected] : cases) {
    ASSERT_TRUE(RegistryWriteA("UninstallString", uninstall, RegistryVRNPath, RegRoot::LocalMachine));
    EXPECT_EQ(GetInstallPath(), expected) << uninstall;
  }
  FinalWinSys();
  plat::SetProgramFolder("");
}

}  // namespace
