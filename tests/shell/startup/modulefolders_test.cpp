// labels: unit tiling
// The additional module folders in User.Ini: stored with a trailing "/", the old list file
// taken over only once User.Ini holds it, and the folders joining the link roots.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/files/linktarget.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "shell/startup/modulefolders.h"
#include "support/sandbox.h"

namespace {

class ModuleFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user = box.Dir("user");
    gUserDataPath = user;
    ResetLinkTargets();
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    ResetLinkTargets();
    gUserDataPath.clear();
  }
  vrntest::Sandbox box;
  std::string user;
};

TEST_F(ModuleFoldersTest, StoredWithTrailingDelimiterAndReadEitherWay) {
  TStringList folders;
  LoadAdditionalVRNDirectories(folders);
  EXPECT_TRUE(folders.empty());  // no section
  ASSERT_TRUE(SaveAdditionalVRNDirectories({"/srv/mods", "/home/u/more/", "d:\\Bibles\\"}));
  EXPECT_EQ(vrntest::Sandbox::Read(user + "User.Ini"),
            "[VrnRefWk.Lst]\r\n0=/srv/mods/\r\n1=/home/u/more/\r\n2=d:/Bibles/\r\n");
  box.Write("user/User.Ini", "[Registry]\r\nx=1\r\n[VrnRefWk.Lst]\r\n0=c:\\old\\mods\\\r\n1=/a\r\n2=\r\n3=/never\r\n");
  LoadAdditionalVRNDirectories(folders);
  EXPECT_EQ(folders, (TStringList{"c:/old/mods/", "/a/"}));  // the list ends at an empty key
  // An empty list leaves an empty section; the other sections stay.
  ASSERT_TRUE(SaveAdditionalVRNDirectories({}));
  LoadAdditionalVRNDirectories(folders);
  EXPECT_TRUE(folders.empty());
  EXPECT_NE(vrntest::Sandbox::Read(user + "User.Ini").find("[Registry]\r\nx=1\r\n"), std::string::npos);
}

TEST_F(ModuleFoldersTest, OldListFileIsTakenOver) {
  box.Write("user/VrnRefWk.Lst", "/srv/mods\r\n/opt/more/\r\n\r\n");
  TStringList folders;
  LoadAdditionalVRNDirectories(folders);
  EXPECT_EQ(folders, (TStringList{"/srv/mods/", "/opt/more/"}));
  EXPECT_FALSE(std::filesystem::exists(user + "VrnRefWk.Lst"));
  LoadAdditionalVRNDirectories(folders);
  EXPECT_EQ(folders, (TStringList{"/srv/mods/", "/opt/more/"}));
}

// The old list stays when User.Ini cannot take it (it was deleted all the same).
TEST_F(ModuleFoldersTest, OldListFileKeptWhenUserIniIsNotWritten) {
  box.Write("user/VrnRefWk.Lst", "/srv/mods\r\n");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Rename ? 5 : 0; });
  TStringList folders;
  LoadAdditionalVRNDirectories(folders);
  plat::SetWriteFaultHook(nullptr);
  EXPECT_EQ(folders, (TStringList{"/srv/mods/"}));
  EXPECT_TRUE(std::filesystem::exists(user + "VrnRefWk.Lst"));
  LoadAdditionalVRNDirectories(folders);  // the next start takes it over
  EXPECT_FALSE(std::filesystem::exists(user + "VrnRefWk.Lst"));
}

TEST_F(ModuleFoldersTest, FoldersJoinTheLinkRoots) {
  const TStringList before = LinkTargetRoots();
  const std::string extra = box.Dir("extra");
  ASSERT_TRUE(SaveAdditionalVRNDirectories({extra, extra}));
  AddAdditionalVRNDirectoriesToLinkRoots();
  TStringList expected = before;
  expected.push_back(extra);
  EXPECT_EQ(gLinkTargetRoots, expected);
}

}  // namespace
