// labels: unit catalogue hardening
// The administrator's user data folder that the program folder's User.Ini names is taken by
// the start only when it is an existing folder of the user (or the installation's shared
// folder), normalised; any other value is reported in the start-up log and the user's own
// folder is used, nothing being made where the value pointed.
#include <sys/stat.h>
#include <unistd.h>

#include "support/catalogue_support.h"
#include "engine/catalogue/adminfolder.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"

namespace fs = std::filesystem;

namespace {

using cattest::CatalogueTest;

class AdministratorFolder : public CatalogueTest {
 protected:
  std::string program, own;
  void SetUp() override {
    CatalogueTest::SetUp();
    program = sandbox.Dir("opt/Vorlan");
    sandbox.Write("opt/Vorlan/Vrn", "");
    plat::SetProgramFolder(program);
    own = sandbox.root() + "home/Documents/Vorlan/";
  }
  void TearDown() override {
    ResetConfigur();
    CatalogueTest::TearDown();
  }
  // A start of an administrator run with that value stored.
  void StartWith(const std::string& stored) {
    ResetVrnTypes();
    ResetConfigur();
    gIsAdministrator = true;
    gAdministratorState = 2;
    TIniFile(program + "User.Ini").WriteString("RunNumber", "AdministratorDirectory", stored);
    ASSERT_EQ(::chdir(sandbox.root().c_str()), 0);
    ctl().GetHDPath();
  }
};

// Every value here leads into the sandbox, so that no start writes outside it.
TEST_F(AdministratorFolder, OnlyAnExistingFolderOfTheUserIsTaken) {
  const std::string mine = sandbox.Dir("srv/mine");
  const std::string file = sandbox.Write("srv/afile", "x");
  // A folder of another user: made so here when the tests run as root.
  const std::string others = sandbox.Dir("srv/others");
  const bool haveOthers = ::geteuid() == 0 && ::chown(others.c_str(), 65534, 65534) == 0;
  const struct {
    std::string stored, used, why;
  } cases[] = {
      {mine, mine, ""},
      {sandbox.root() + "srv//./mine//", mine, ""},
      {sandbox.root() + "srv/nothere/../mine", mine, ""},
      {sandbox.root() + "srv/nothere/", own, "no such folder"},
      {"relative/folder", own, "not an absolute folder"},
      {file, own, "no such folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StartWith(c.stored);
    EXPECT_EQ(gUserDataPath, c.used);
    EXPECT_EQ(gStartupLogPath, c.used);
    const std::string line = "UserData: AdministratorDirectory " + c.stored + " of " + program +
                             "User.Ini not used: " + c.why;
    EXPECT_EQ(LogCount(line), c.why.empty() ? 0 : 1);
  }
  EXPECT_FALSE(fs::exists(sandbox.root() + "srv/nothere"));
  EXPECT_FALSE(fs::exists(sandbox.root() + "relative"));
  if (haveOthers) {
    const std::string stored = sandbox.root() + "srv/nothere/../others//";
    StartWith(stored);
    EXPECT_EQ(gUserDataPath, own);
    EXPECT_EQ(LogCount("UserData: AdministratorDirectory " + stored + " of " + program +
                       "User.Ini not used: the folder is not the user's own"),
              1);
    EXPECT_TRUE(fs::is_empty(others));
  }
}

// The folders no start may take, checked without a start (which would write into them).
TEST_F(AdministratorFolder, SystemFoldersAreRefused) {
  ASSERT_EQ(::symlink("/usr", (sandbox.root() + "tosystem").c_str()), 0);
  const std::string system = ::geteuid() == 0 ? "a system folder" : "the folder is not the user's own";
  for (const std::string& stored : {std::string("/nonexistent/../../etc//"), std::string("/"),
                                    sandbox.root() + "tosystem", std::string("/var/tmp/..")}) {
    SCOPED_TRACE(stored);
    std::string why;
    EXPECT_EQ(UsableAdministratorFolder(stored, why), "");
    EXPECT_EQ(why, system);
  }
}

TEST_F(AdministratorFolder, TheSharedFolderOfTheInstallationIsTaken) {
  // An administrator's shared folder is the common documents folder's.
  gIsAdministrator = true;
  const std::string shared = GetSDPath();
  ASSERT_FALSE(shared.empty());
  fs::create_directories(shared);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
  }
  StartWith(shared);
  EXPECT_EQ(gUserDataPath, shared);
}

}  // namespace
