// labels: unit startup
#include "setup/archives/restorefind.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "support/sandbox.h"

namespace {

TEST(IsInstallModule, NamesOfTheSetupsOwnArchives) {
  const struct {
    const char* name;
    bool install;
  } rows[] = {{"LangENG", true}, {"langger", true}, {"LangEN", false}, {"LangENGX", false}, {"Beta", true},
              {"BETA2", true},   {"common", true},  {"Commons", false}, {"KJV", false},     {"Lang-EN", false},
              {"", false}};
  for (const auto& r : rows) EXPECT_EQ(IsInstallModule(r.name), r.install) << r.name;
}

class FindRestoreTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  void SetUp() override {
    gProgramPath = box.Dir("pgm");
    gUserDataPath = box.Dir("user");
    gStartupLogPath = box.Dir("log");
    gStartupLogList.clear();
  }
  void TearDown() override {
    gProgramPath.clear();
    gUserDataPath.clear();
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
  static TStringList Lines(const std::string& path) {
    TStringList l;
    LoadFromFile(l, path, false);
    return l;
  }
};

TEST_F(FindRestoreTest, ProgramListMovesAndFolderArchivesJoinOnce) {
  const std::string listed = box.root() + "drop/NIV.101";
  box.Write("pgm/AutoLoad.Lst", listed + "\r\nSetup 2.0\r\n");
  box.Write("user/AutoLoad.Lst", "stale\r\n");
  box.Write("drop/KJV.101", "x");
  box.Write("drop/NIV.101", "x");        // listed already
  box.Write("drop/LangENG.101", "x");    // the setup's own
  box.Write("drop/Notes.801", "x");
  box.Write("drop/readme.txt", "x");
  const TStringList added = FindRestoreArchiveFiles(box.root() + "drop/", true);
  EXPECT_FALSE(File_Exists(gProgramPath + "AutoLoad.Lst"));
  EXPECT_EQ(added, (TStringList{box.root() + "drop/KJV.101", box.root() + "drop/Notes.801"}));
  EXPECT_EQ(Lines(gUserDataPath + "AutoLoad.Lst"),
            (TStringList{box.root() + "drop/KJV.101", listed, box.root() + "drop/Notes.801", "Setup 2.0"}));
  EXPECT_NE(std::find(gStartupLogList.begin(), gStartupLogList.end(), "Auto Processing: " + box.root() + "drop/KJV.101"),
            gStartupLogList.end());
  // A second scan adds nothing.
  EXPECT_TRUE(FindRestoreArchiveFiles(box.root() + "drop/", false).empty());
}

TEST_F(FindRestoreTest, NothingFoundWritesNoList) {
  box.Dir("empty");
  EXPECT_TRUE(FindRestoreArchiveFiles(box.root() + "empty/", true).empty());
  EXPECT_FALSE(File_Exists(gUserDataPath + "AutoLoad.Lst"));
}

}  // namespace
