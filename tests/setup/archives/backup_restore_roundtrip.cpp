// labels: integration archives
// Each kind of module the backup offers, backed up with the walkers, deleted with its catalogue
// entry and restored from its archive, comes back byte-identical and registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/catalogue/notesctl.h"
#include "foundation/files/notefolders.h"
#include "engine/data/mds.h"
#include "setup/archives/archive.h"
#include "setup/archives/arctool.h"
#include "setup/archives/backup.h"
#include "setup/archives/restore.h"
#include "setup_support.h"
#include "support/catalogue_support.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const std::string& root, const std::string& prefix) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_regular_file() && rel.rfind(prefix, 0) == 0) files[rel] = vrntest::Sandbox::Read(e.path().string());
  }
  return files;
}

class BackupRestoreRoundTrip : public cattest::CatalogueTest {
 protected:
  std::string hd, ud, target;
  void SetUp() override {
    CatalogueTest::SetUp();
    hd = gProgramPath = sandbox.Dir("hd");
    ud = gUserDataPath = sandbox.Dir("ud");
    target = sandbox.Dir("backups");
    gNoteModuleLookup = [](const std::string& abbreviation, std::string& folder, std::string& alias) {
      if (!gBibleCtl->FindActiveModule(abbreviation)) return false;
      const std::string path = gBibleCtl->GetModulePath();
      folder = path.substr(0, path.find_last_of('/') + 1);
      alias = gBibleCtl->GetModuleAlias();
      gBibleCtl->EndAccess();
      return true;
    };
  }
  void TearDown() override {
    ResetNoteModuleLookup();
    CatalogueTest::TearDown();
  }

  // Backs the module up, removes its files (prefix in root) and its entry, restores it.
  // expectCode 0: the entry stays (a version is registered from its real header, which these
  // fixtures do not have; a spelling set has none).
  void RoundTrip(const std::string& abbreviation, TNoteType noteType, const std::string& root,
                 const std::string& prefix, std::uint8_t expectCode) {
    SCOPED_TRACE(abbreviation);
    const auto before = Snapshot(root, prefix);
    ASSERT_FALSE(before.empty());
    vrntest::ScriptedArchiveEvents ev;
    backup::TBackupJob job;
    job.target = target;
    job.abbreviation = abbreviation;
    job.noteType = noteType;
    if (noteType != 12) {
      ASSERT_TRUE(ctl().FindActiveModule(abbreviation));
      job.notePtr = ctl().GetModuleNotePtr();
      ctl().EndAccess();
    } else {
      job.title = abbreviation + " - spelling dictionaries";
    }
    ASSERT_TRUE(backup::RunBackup(job, ev)) << (ev.errors.empty() ? "" : ev.errors[0].second);
    const std::string archive = target + abbreviation + ".801";
    ASSERT_TRUE(Exists(archive));
    for (const auto& [rel, bytes] : before) fs::remove(root + rel);
    if (expectCode != 0 && ctl().FindModule(abbreviation)) {
      std::string line;
      ctl().DeleteEntry(ctl().GetModuleHandle(), line);
    }
    const restore::TRestoreResult r = restore::RestoreSelected(archive, ev);
    ASSERT_TRUE(r.ok) << (ev.errors.empty() ? "" : ev.errors[0].second);
    const auto after = Snapshot(root, prefix);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [rel, bytes] : before) EXPECT_TRUE(after.count(rel) && after.at(rel) == bytes) << rel;
    if (expectCode != 0) {
      ASSERT_TRUE(ctl().FindActiveModule(abbreviation));
      EXPECT_EQ(ctl().GetModuleNoteType(), noteType);
      EXPECT_EQ(ctl().GetModuleCode(), expectCode);
      EXPECT_EQ(ctl().GetModulePath(), ud + abbreviation);
      ctl().EndAccess();
    }
  }
};

TEST_F(BackupRestoreRoundTrip, EveryKindComesBackByteIdentical) {
  sandbox.Write("ud/Lex00/g00001", "00001 alpha\r\n");
  sandbox.Write("ud/Lex00/g00002", "00002 beta\r\n");
  TNoteControl control;
  control.ModuleAbr = "Lex";
  control.NoteType = 0;
  control.ModuleCode = 2;
  control.Title = "Greek Lexicon";
  ASSERT_TRUE(SaveNotesCtl(ud + "Lex00/g03000", control));  // key=value: restored into folder 00
  sandbox.Write("ud/Lex03/g03001", std::string(10000, 'g'));
  Add("Lex", 2, ud + "Lex");
  sandbox.Write("ud/Tpc00/t00001", "00001 a topic\r\n");
  sandbox.Write("ud/Tpc00/Fonts.Map", std::string(300, '\x01'));
  sandbox.Write("ud/Tpc03/t03010", "03010 another\r\n");
  Add("Tpc", 5, ud + "Tpc");
  sandbox.Write("ud/Nts00/v00001", "00001\r\n A note on Matthew 1:1.\r\n");
  sandbox.Write("ud/Nts03/v03005", "03005\r\n Another note.\r\n");
  Add("Nts", 6, ud + "Nts");
  ASSERT_TRUE(ctl().FindModule("Nts"));
  ctl().SetModuleRadix(25);
  ctl().EndAccess();
  sandbox.Write("hd/KJV/Text.Dat", std::string(70000, 'k'));
  // No module header: a folder holding one is read as a module before it is restored.
  sandbox.Write("hd/KJV/Copyrite.Dat", std::string(1424, '\0'));
  Add("KJV", 0, hd + "KJV", 1);
  sandbox.Write("ud/SpellUsr/User.Dct", "words\r\n");

  RoundTrip("Lex", 0, ud, "Lex0", 2);
  RoundTrip("Tpc", 2, ud, "Tpc0", 5);
  RoundTrip("Nts", 4, ud, "Nts0", 6);
  EXPECT_TRUE(Exists(ud + "Nts.Map"));  // the note map is built again
  RoundTrip("KJV", 5, hd, "KJV", 0);
  RoundTrip("SpellUsr", 12, ud, "SpellUsr", 0);
}

TEST_F(BackupRestoreRoundTrip, ABackupIntoTheModulesOwnFoldersKeepsBoth) {
  sandbox.Write("hd/KJV/Text.Dat", std::string(5000, 'k'));
  Add("KJV", 0, hd + "KJV", 1);
  vrntest::ScriptedArchiveEvents ev;
  for (const std::string& folder : {ud, hd}) {
    backup::TBackupJob job;
    job.target = folder;
    job.abbreviation = "KJV";
    job.noteType = 5;
    ASSERT_TRUE(backup::RunBackup(job, ev));
  }
  const restore::TRestoreResult r = restore::RestoreSelected(hd + "KJV.801", ev);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Read(hd + "KJV/Text.Dat"), std::string(5000, 'k'));
  // At the next start the auto-load finds both archives only by its folder scan: without the
  // replace flag neither touches the installed module, and each is logged once.
  sandbox.Write("hd/KJV/Text.Dat", "changed since the backup");
  EXPECT_FALSE(InstallArchive("KJV", hd + "KJV/", 0, false, ud));
  EXPECT_FALSE(InstallArchive("KJV", hd + "KJV/", 0, false, hd));
  EXPECT_EQ(Read(hd + "KJV/Text.Dat"), "changed since the backup");
  EXPECT_TRUE(Exists(ud + "KJV.801"));
  EXPECT_TRUE(Exists(hd + "KJV.801"));
  EXPECT_EQ(LogCount("AutoLoad Skipped (Module Exists) for: " + ud + "KJV"), 1);
  EXPECT_EQ(LogCount("AutoLoad Skipped (Module Exists) for: " + hd + "KJV"), 1);
  EXPECT_TRUE(gSetupOK);
}

// A Greek lexicon packed by the tool, as the setup's install set holds it, installs and
// registers.
TEST_F(BackupRestoreRoundTrip, AToolPackedLexiconInstallsAndRegisters) {
  sandbox.Write("src/Greek00/g00001", "00001 alpha\r\n");
  sandbox.Write("src/Greek03/g05999", "05999 omega\r\n");
  const std::string cd = sandbox.Dir("cd");
  std::vector<std::string> args = {"arc-pack", sandbox.root() + "src", "Greek", "0", cd, "--title", "Greek - Lexicon"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  ASSERT_EQ(ArcToolMain(static_cast<int>(argv.size()), argv.data(), out, stderr), 0);
  std::fclose(out);
  ASSERT_TRUE(InstallArchive("Greek", hd + "Greek/", 0, true, cd));
  EXPECT_EQ(Read(hd + "Greek00/g00001"), "00001 alpha\r\n");
  EXPECT_EQ(Read(hd + "Greek03/g05999"), "05999 omega\r\n");
  const std::string abbreviation = ModifyModuleAbr("Greek", 15, hd);
  ASSERT_TRUE(ctl().FindActiveModule(abbreviation)) << abbreviation;
  EXPECT_EQ(ctl().GetModuleNoteType(), 0);
  EXPECT_EQ(ctl().GetModulePath(), hd + "Greek");
  ctl().EndAccess();
}

}  // namespace
