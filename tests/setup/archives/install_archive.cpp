// labels: unit archives
// InstallArchive and FormInstall: routing of install archives, registration, the replace flag,
// and a failure that keeps the catalogue and the install source as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "setup/archives/archive.h"
#include "setup/archives/restore.h"
#include "setup_support.h"
#include "support/catalogue_support.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

class InstallArchiveTest : public cattest::CatalogueTest {
 protected:
  std::string source, hd, ud;
  void SetUp() override {
    CatalogueTest::SetUp();
    hd = gProgramPath = sandbox.Dir("hd");
    ud = gUserDataPath = sandbox.Dir("ud");
    source = sandbox.Dir("cd");
    gSetupOK = true;
  }
  void TearDown() override {
    gSetupOK = true;
    CatalogueTest::TearDown();
  }
  void Archive(const std::string& name, int noteType, const Files& files, int radix = 0) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    ASSERT_TRUE(w.Init(source, name, name + " - title", arc::kFloppyVolume, true));
    for (const auto& [n, bytes] : files) ASSERT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, radix, noteType, false));
    ASSERT_TRUE(w.End());
  }
};

TEST_F(InstallArchiveTest, ALexiconIsInstalledRegisteredAndItsSourceKept) {
  Archive("Lex", 0, {{"g00001", "00001 alpha"}, {"g03001", "03001 beta"}}, 50);
  ASSERT_TRUE(InstallArchive("Lex", hd + "Lex/", 0, true, source));
  EXPECT_EQ(Read(hd + "Lex00/g00001"), "00001 alpha");
  EXPECT_EQ(Read(hd + "Lex03/g03001"), "03001 beta");
  EXPECT_TRUE(Exists(source + "Lex.801"));  // the install medium is left alone
  EXPECT_EQ(LogCount("Loading succeeded for Install Archive: Lex"), 1);
  // A progress entry of its own, with the volume and each file on its status line.
  const auto& progress = hooks.progress.events;
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), "begin 9 Lex");
  EXPECT_EQ(progress.back(), "end 9");
  EXPECT_NE(std::find(progress.begin(), progress.end(), "status " + source + "Lex.801"), progress.end());
  ASSERT_TRUE(ctl().FindActiveModule("Lex"));
  EXPECT_EQ(ctl().GetModuleNoteType(), 0);
  EXPECT_EQ(ctl().GetModuleCode(), 2);
  ctl().EndAccess();
  EXPECT_TRUE(Exists(ud + "Bible.Ctl"));
  EXPECT_TRUE(gSetupOK);
}

TEST_F(InstallArchiveTest, WithoutReplaceAnInstalledModuleIsLeftAlone) {
  Add("Lex", 2, hd + "Lex");
  Archive("Lex", 0, {{"g00001", "new"}}, 50);
  EXPECT_FALSE(InstallArchive("Lex", hd + "Lex/", 0, false, source));
  EXPECT_FALSE(Exists(hd + "Lex00"));
  EXPECT_TRUE(Exists(source + "Lex.801"));
  EXPECT_EQ(LogCount("AutoLoad Skipped (Module Exists) for: " + source + "Lex"), 1);
  EXPECT_TRUE(gSetupOK);
  // A listed line passes the flag and replaces it.
  EXPECT_TRUE(InstallArchive("Lex", hd + "Lex/", 0, true, source));
  EXPECT_EQ(Read(hd + "Lex00/g00001"), "new");
}

TEST_F(InstallArchiveTest, ADamagedArchiveFailsLoudlyAndChangesNothing) {
  Archive("Bad", 5, {{"Text.Dat", "text"}});
  std::string bytes = Read(source + "Bad.801");
  bytes.back() ^= 1;
  sandbox.Write("cd/Bad.801", bytes);
  const TInt before = ctl().Count;
  EXPECT_FALSE(InstallArchive("Bad", hd + "Bad/", 0, true, source));
  EXPECT_FALSE(gSetupOK);
  EXPECT_FALSE(Exists(hd + "Bad"));
  EXPECT_EQ(ctl().Count, before);
  EXPECT_EQ(LogCount("Loading FAILED for Install Archive: Bad"), 1);
  bool boxed = false;
  for (const auto& m : hooks.messages.shown)
    boxed |= m.text == "Loading FAILED for Install Archive: Bad" && m.caption == "Setup3";
  EXPECT_TRUE(boxed);
  EXPECT_TRUE(Exists(source + "Bad.801"));
  // No archive at all: false as well.
  EXPECT_FALSE(InstallArchive("None", hd + "None/", 1, true, source));
}

TEST_F(InstallArchiveTest, CommonArchiveRoutesIconsAndProgramFiles) {
  const std::string target = sandbox.Dir("tgt");
  sandbox.Write("tgt/Icons/Vrn.Ico", "old icon");
  Archive("Common", 5, {{"Vrn.bmp", "bmp"}, {"Category.Lst", "cats"}, {"RichEd32.Dll", "MZ"}, {"Help.txt", "h"}});
  std::vector<std::string> written;
  vrntest::ScriptedArchiveEvents ev;
  ASSERT_TRUE(restore::FormInstall(source, "Common", target, 1, ev, &written));
  EXPECT_EQ(written, (std::vector<std::string>{target + "Icons/Vrn.bmp", hd + "Category.Lst", target + "Help.txt"}));
  EXPECT_FALSE(Exists(target + "Icons/Vrn.Ico"));
  EXPECT_FALSE(Exists(target + "RichEd32.Dll"));
  EXPECT_FALSE(Exists(hd + "RichEd32.Dll"));
  EXPECT_FALSE(ctl().FindModule("Common"));  // flag 1: not registered
}

TEST_F(InstallArchiveTest, ANotesModuleGetsItsNoteMapAndEntry) {
  Archive("MyNts", 4, {{"v00001", "00001\r\n A note.\r\n"}, {"v00003", "00003\r\n Another.\r\n"}}, 25);
  ASSERT_TRUE(InstallArchive("MyNts", hd + "MyNts/", 0, true, source));
  EXPECT_TRUE(Exists(hd + "MyNts00/v00001"));
  const std::string map = Read(hd + "MyNts.Map");
  ASSERT_EQ(map.size(), 3890u);
  EXPECT_EQ(static_cast<unsigned char>(map[0]), 0xA0);  // verses 1 and 3
  ASSERT_TRUE(ctl().FindActiveModule("MyNts"));
  EXPECT_EQ(ctl().GetModuleCode(), 6);
  ctl().EndAccess();
}

// The move of a text module off the program's disk is asked of the shell, once per text module
// registered there, never for a version or when the program and user folders are one.
TEST_F(InstallArchiveTest, TextModulesOnTheProgramDiskAreHandedOnToTheUserFolder) {
  struct Mover : restore::TRestoreServices {
    std::vector<std::string> calls;
    bool MoveTextFiles(const std::string& abbr, std::uint8_t type, const std::string& folder) override {
      calls.push_back(abbr + " " + std::to_string(type) + " " + folder);
      return true;
    }
  } mover;
  restore::SetRestoreServices(&mover);
  Archive("MyNts", 4, {{"v00001", "00001\r\n A note.\r\n"}}, 25);
  ASSERT_TRUE(InstallArchive("MyNts", hd + "MyNts/", 0, true, source));
  EXPECT_EQ(mover.calls, std::vector<std::string>{"MyNts 4 " + ud});
  EXPECT_EQ(LogCount("Restore - Module: MyNts Moved to <" + ud + ">"), 1);
  // One folder for both: nothing to move.
  mover.calls.clear();
  gUserDataPath = hd;
  Archive("Lex", 0, {{"g00001", "00001 alpha"}}, 50);
  ASSERT_TRUE(InstallArchive("Lex", hd + "Lex/", 0, true, source));
  EXPECT_TRUE(mover.calls.empty());
  gUserDataPath = ud;
  restore::SetRestoreServices(nullptr);
}

}  // namespace
