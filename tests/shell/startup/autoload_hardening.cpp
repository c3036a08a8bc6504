// labels: unit startup shell hardening
// The start-up auto-load installs only what the setup listed or an install medium holds: a
// backup lying in the user data folder or the program folder waits for the Restore dialog. An
// archive that would not open as the module of its name installed (no module header, pictures
// titled as the Bible, damaged verse text) is refused with the module kept byte for byte, the
// catalogue as it was and the archive out of the list, in the trash; a sound one replaces the
// module, the old one in the trash, and the catalogue saved names the module's own folder.
#include <filesystem>
#include <map>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/text/modulecheck.h"

#include "foundation/files/iolib.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "setup/archives/archive.h"
#include "setup/archives/setup_support.h"
#include "shell/startup/autoload.h"
#include "support/catalogue_support.h"
#include "support/smallapocrypha.h"
#include "support/toolrun.h"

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

// The files of a folder below the trash's files, by name.
std::map<std::string, std::string> TrashFiles(const std::string& home) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(home, ec))
    if (e.path().parent_path().filename() == "files" && e.path().parent_path().parent_path().filename() == "Trash")
      out[e.path().filename().string()] = e.path().string();
  return out;
}

TEST_F(AutoLoadHardening, AnArchiveThatWouldNotOpenAsTheInstalledModuleIsRefused) {
  const std::string built = vrntest::BuildSmallApocrypha(sandbox.Dir("built"));
  ASSERT_FALSE(built.empty()) << "the small module did not build";
  auto bytes = [&](const std::string& name) { return vrntest::Sandbox::Read(built + name); };
  std::string flipped = bytes("Text.Dat");
  for (std::size_t i = flipped.size() / 2; i < flipped.size() / 2 + 64 && i < flipped.size(); ++i)
    flipped[i] = static_cast<char>(~flipped[i]);
  // An archive of the module: each entry (name, bytes, note type).
  struct Entry {
    std::string name, bytes;
    int noteType = 5;
  };
  auto whole = [&](const std::map<std::string, std::string>& changed) {
    std::vector<Entry> out;
    for (const auto& e : std::filesystem::directory_iterator(built)) {
      const std::string n = e.path().filename().string();
      out.push_back({n, changed.count(n) ? changed.at(n) : bytes(n)});
    }
    return out;
  };
  const struct {
    const char* name;
    std::vector<Entry> entries;
    std::string why;  // empty: installed
  } cases[] = {
      {"only a read-me", {{"ReadMe.txt", "read me"}}, "the module in it is damaged (the archive holds no module header (Version.Dat))"},
      {"only the module's description", {{"Version.Ext", bytes("Version.Ext")}},
       "the module in it is damaged (the archive holds no module header (Version.Dat))"},
      {"pictures titled as the Bible", {{"i00001", "a picture", 3}}, "the archive holds pictures, where APC is a Bible version"},
      {"64 bytes of the verse text flipped", whole({{"Text.Dat", flipped}}),
       "the module in it is damaged (APC/Text.Dat: verse Maccabees 1:2 (verse 52) cannot be read)"},
      {"a sound archive with a new notice", whole({{"Copyrite.Dat", "the new notice\r\n"}}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(pgm + "APC");
    std::filesystem::copy(built, pgm + "APC", std::filesystem::copy_options::recursive);
    ResetBibleCtl();
    gBibleCtl = new TBibleCtl;
    Add("APC", 1, pgm + "APC");
    ASSERT_TRUE(ctl().FindModule("APC"));
    ASSERT_EQ(ctl().GetModuleNoteType(), 5);
    ctl().EndAccess();
    const auto installed = vrntest::FileTreeImage(pgm);
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    ASSERT_TRUE(w.Init(user, "APC", "APC - Small Apocrypha", arc::kFloppyVolume, true));
    for (const Entry& e : c.entries) ASSERT_TRUE(w.AddBytes(e.name, e.bytes, 0x5A216000u, 0, e.noteType, false));
    ASSERT_TRUE(w.End());
    const std::string archive = w.volumes().front();
    sandbox.Write("user/AutoLoad.Lst", archive + "\r\n");
    hooks.messages.shown.clear();
    const auto trashBefore = TrashFiles(sandbox.root());

    EXPECT_EQ(AutoLoadModule(), c.why.empty() ? 1 : 0);
    EXPECT_FALSE(File_Exists(user + "AutoLoad.Lst"));
    EXPECT_FALSE(File_Exists(archive)) << "the archive leaves the user data folder";
    const auto trash = TrashFiles(sandbox.root());
    ASSERT_TRUE(ctl().FindModule("APC"));
    EXPECT_EQ(ctl().GetModulePath(), pgm + "APC");
    EXPECT_EQ(ctl().GetModuleNoteType(), 5);
    ctl().EndAccess();
    for (const auto& e : std::filesystem::directory_iterator(pgm))
      EXPECT_NE(e.path().filename().string()[0], '.') << "left in the program folder: " << e.path();
    if (c.why.empty()) {
      // The new module reads whole; the old one went to the trash.
      EXPECT_EQ(CheckModuleFolder(pgm + "APC"), "");
      EXPECT_EQ(vrntest::Sandbox::Read(pgm + "APC/Copyrite.Dat"), "the new notice\r\n");
      ASSERT_TRUE(trash.count("APC"));
      EXPECT_EQ(vrntest::FileTreeImage(trash.at("APC")), vrntest::FileTreeImage(built));
      const std::string saved = vrntest::Sandbox::Read(user + "Zuvur.Evu");
      EXPECT_EQ(saved.find(".autoload"), std::string::npos);
      continue;
    }
    EXPECT_EQ(vrntest::FileTreeImage(pgm), installed);
    EXPECT_EQ(trash.size(), trashBefore.size() + 1);
    EXPECT_TRUE(trash.count("APC.801") || trash.count("APC.101")) << "the refused archive is in the trash";
    ASSERT_FALSE(hooks.messages.shown.empty());
    EXPECT_EQ(hooks.messages.shown[0].text,
              "This archive cannot be restored: " + archive + ", module APC: " + c.why +
                  "; the APC installed is kept as it was. Nothing was changed.");
  }
}

}  // namespace
