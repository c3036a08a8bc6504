// labels: unit setup
// The copy run's own cases: a language with only the English archive, the manuals (packed, and
// the user language's before the English), the check of the finished folder, the old
// desktops moved into the user data folder, and only the old versions' own desktops removed.
#include "foundation/system/shelllnk.h"
#include "setup_fixture.h"
#include "support/szddwriter.h"

namespace {

namespace fs = std::filesystem;
using setuptest::SetupFixture;

class SetupCopyTest : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    MakeSource();
    LoadSetupMessages();
    gProgramPath = HD();
    gUserDataPath = UD();
    gSharedPath = sandbox.Dir("shared");
    fs::create_directories(UD());
    gIsAdministrator = true;
    setup::session().place = setup::PlaceOf(setup::TScope::User, HD());
    setup::session().startFolder = start;
  }
};

TEST_F(SetupCopyTest, ALanguageWithOnlyTheEnglishArchive) {
  gOpt.Language = "FRE";
  setup::SetUpFileCopyRun();
  ASSERT_TRUE(gSetupOK) << ::testing::PrintToString(ui.Texts());
  EXPECT_EQ(Read(HD() + "WhatsNew.FRE"), "What is new\r\n");
  EXPECT_FALSE(fs::exists(HD() + "WhatsNew.ENG"));
  EXPECT_TRUE(fs::exists(HD() + "Messages.ENG"));
  // The page showed the program folder, never the staging folder.
  for (const std::string& d : ui.destinations) EXPECT_EQ(d.find(setup::kStageName), std::string::npos) << d;
  EXPECT_EQ(ui.gauge, (std::vector<int>{10, 40, 50, 70, 85, 90, 100}));
}

TEST_F(SetupCopyTest, TheUserLanguagesManualIsExpandedBeforeTheEnglish) {
  sandbox.Write("set/ManEng.PD_", vrntest::SzddPack("%PDF english manual"));
  sandbox.Write("set/ManGER.PD_", vrntest::SzddPack("%PDF german manual", true));
  sandbox.Write("set/AdvEng.PD_", vrntest::SzddPack("%PDF advanced"));
  gOpt.Language = "GER";
  sandbox.Write("set/LangGER.801", Read(source + "LangENG.801"));
  setup::SetUpFileCopyRun();
  ASSERT_TRUE(gSetupOK) << ::testing::PrintToString(ui.Texts());
  EXPECT_EQ(gManualFile, "ManGER.PDF");
  EXPECT_EQ(gAdvancedManualFile, "AdvEng.PDF");
  EXPECT_EQ(Read(HD() + "ManGER.PDF"), "%PDF german manual");
  EXPECT_EQ(Read(HD() + "AdvEng.PDF"), "%PDF advanced");
  EXPECT_FALSE(fs::exists(HD() + "ManEng.PDF"));
  const std::string entry = XdgDataHome() + "applications/vorlan-bible-manual.desktop";
  EXPECT_NE(Read(entry).find("Exec=xdg-open " + setup::DesktopExecArgument(HD() + "ManGER.PDF") + "\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(XdgDataHome() + "applications/vorlan-bible-manual-advanced.desktop"));
}

TEST_F(SetupCopyTest, AnIncompleteFolderFailsTheCheckAndNothingIsCommitted) {
  gOpt.Language = "ENG";
  const std::string stage = sandbox.Dir("stage");
  for (const char* f : {"Install.Msg", "Vrn", "HelpEng.CHM", "vireadme.ENG", "Paragrap.Map", "Messages.ENG"})
    sandbox.Write(std::string("stage/") + f, "x");
  // Every missing row has its box.
  EXPECT_FALSE(setup::CheckInstalledFiles(stage));
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{gSetupMessages[16] + " \"" + HD() + "WhatsNew.ENG\" " + gSetupMessages[21],
                                                  gSetupMessages[16] + " \"" + HD() + "VrnDel\" " + gSetupMessages[21]}));
  EXPECT_EQ(ui.boxes[0].caption, "Setup3");
  EXPECT_FALSE(gSetupOK);
  sandbox.Write("stage/WhatsNew.ENG", "x");
  sandbox.Write("stage/VrnDel", "x");
  ui.boxes.clear();
  gSetupOK = true;
  EXPECT_TRUE(setup::CheckInstalledFiles(stage));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SetupCopyTest, OldDesktopsMoveIntoTheUserDataFolder) {
  sandbox.Write("home/.local/share/vorlan-bible/Desktops/Kept.Usr", "kept desktop");
  sandbox.Write("home/.local/share/vorlan-bible/desktop.003", "Run=1\r\nDeskTop=My Study\r\nrest\r\n");
  sandbox.Write("home/.local/share/vorlan-bible/desktop.txt", "DeskTop=Not a desktop\r\n");
  sandbox.Write("home/.local/share/vorlan-bible/Daily.DTP", "desktop.003\r\n1\r\n");
  sandbox.Write("home/.local/share/vorlan-bible/Replace.Lst", "replace");
  sandbox.Write("home/.local/share/vorlan-bible/Desktops/Basic User Desktop.Usr", "obsolete");
  fs::remove_all(UD() + "Desktops");
  setup::CopyDeskTops();
  EXPECT_EQ(Listing(UD() + "Desktops/"), (std::vector<std::string>{"Daily.DTP", "Kept.Usr", "My Study.Usr"}));
  EXPECT_EQ(Read(UD() + "Desktops/My Study.Usr"), "Run=1\r\nDeskTop=My Study\r\nrest\r\n");
  EXPECT_EQ(Read(UD() + "Desktops/Daily.DTP"), "My Study.Usr\r\n1\r\n");
  EXPECT_EQ(Read(UD() + "Replace.Lst"), "replace");
  EXPECT_EQ(Listing(HD()), (std::vector<std::string>{"desktop.txt"}));
}

// The old versions' desktops go by their exact names, and only when an old version wrote them,
// to the trash. Today's default desktop "Vorlan Bible DeskTop" differs from the old "Vorlan
// Bible Desktop" only in case, and a desktop today's program wrote under an old name, or a case
// variant of one, is the user's.
TEST_F(SetupCopyTest, FaultOnlyTheOldVersionsOwnDesktopsGo) {
  const auto today = [](const std::string& title) {
    return "RunNumber=4\r\nDeskTop=" + title + "\r\nProgramVersion=2.00.04 June 21, 2006\r\nQSWidth=212\r\n";
  };
  const std::string old = "RunNumber=4\r\nDeskTop=Basic User Desktop\r\nVRNVersion=1.50\r\n";
  struct Case {
    std::string file, bytes;
    bool goes;
  };
  const std::vector<Case> cases = {{"Vorlan Bible DeskTop.Usr", today("Vorlan Bible DeskTop"), false},
                                   {"Basic User Desktop.Usr", old, true},
                                   {"Normal User Desktop.Usr", today("Normal User Desktop"), false},
                                   {"professional user desktop.Usr", old, false}};
  const std::string desktops = UD() + "Desktops/";
  for (const Case& c : cases) sandbox.Write(desktops.substr(sandbox.root().size()) + c.file, c.bytes);
  setup::CopyDeskTops();
  const std::string trash = XdgDataHome() + "Trash/files/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(fs::exists(desktops + c.file), !c.goes);
    EXPECT_EQ(Read((c.goes ? trash : desktops) + c.file), c.bytes);
  }
  EXPECT_EQ(LogCount("Setup: moved to the trash: " + desktops + "Basic User Desktop.Usr"), 1);
}

}  // namespace
