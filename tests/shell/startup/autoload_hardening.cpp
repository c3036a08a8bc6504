// labels: unit startup shell hardening
// The start-up auto-load installs only what the setup listed or an install medium holds: a
// backup lying in the user data folder or the program folder waits for the Restore dialog.
#include <string>

#include "foundation/iolib.h"
#include "foundation/startuplog.h"
#include "foundation/winsys_files.h"
#include "setup/archives/archive.h"
#include "setup/archives/setup_support.h"
#include "shell/startup/autoload.h"
#include "support/catalogue_support.h"

namespace {

class AutoLoadHardening : public cattest::CatalogueTest {
 protected:
  std::string pgm, user;
  void SetUp() override {
    CatalogueTest::SetUp();
    pgm = gProgramPath = sandbox.Dir("pgm");
    user = gUserDataPath = sandbox.Dir("user");
    ::setenv("TMPDIR", sandbox.Dir("tmp").c_str(), 1);
    ResetAutoLoad();  // the setup's own restore
  }
  void TearDown() override {
    ResetAutoLoad();
    ::unsetenv("TMPDIR");
    CatalogueTest::TearDown();
  }
  std::string Backup(const std::string& folder, const std::string& name) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    EXPECT_TRUE(w.Init(folder, name, name + " - a backup", arc::kFloppyVolume, true));
    EXPECT_TRUE(w.AddBytes("Copyrite.Dat", "the backup's notice", 0x5A216000u, 0, 5, false));
    EXPECT_TRUE(w.End());
    return w.volumes().front();
  }
};

TEST_F(AutoLoadHardening, ABackupLyingInTheUserOrProgramFolderIsNotRestored) {
  // The module's folder is there; the catalogue of this start does not list it yet.
  sandbox.Write("pgm/Web/Copyrite.Dat", "the live notice");
  const std::string inUser = Backup(user, "Web");
  const std::string inProgram = Backup(pgm, "Asv");
  const std::string inTemp = Backup(sandbox.root() + "tmp/", "Ylt");
  EXPECT_EQ(AutoLoadModule(), 0);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Web/Copyrite.Dat"), "the live notice");
  EXPECT_FALSE(Directory_Exists(pgm + "Asv/"));
  EXPECT_FALSE(Directory_Exists(pgm + "Ylt/"));
  for (const std::string& a : {inUser, inProgram, inTemp}) EXPECT_TRUE(File_Exists(a)) << a;
  EXPECT_FALSE(File_Exists(user + "AutoLoad.Lst"));
}

TEST_F(AutoLoadHardening, AListedArchiveIsStillInstalled) {
  const std::string listed = Backup(sandbox.Dir("cd"), "Web");
  sandbox.Write("user/AutoLoad.Lst", listed + "\r\n");
  sandbox.Write("pgm/Web/Copyrite.Dat", "the old notice");
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Web/Copyrite.Dat"), "the backup's notice");
}

}  // namespace
