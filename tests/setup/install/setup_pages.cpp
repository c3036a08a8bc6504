// labels: unit setup
// The folder page without its widgets: the scope's defaults, browsing from the nearest parent,
// OK's checks in their order (each box and the page staying open), a user data folder typed in
// place of the default moving it, nothing in the program folder and no setting before the copy
// commits; the folders a setup may use; the program folder's preparation; the free-space check
// at 8095 and 8096 KB.
#include <unistd.h>

#include "foundation/files/winsys_files.h"
#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;
using setuptest::SetupFixture;

class SetupPagesTest : public SetupFixture {
 protected:
  setup::TSetupDirectoryState page;
  void SetUp() override {
    SetupFixture::SetUp();
    LoadSetupMessages();
    gIsAdministrator = true;
    setup::session().place = setup::ThisRunsPlace();
    setup::SetupDirectoryFormCreate(page);
  }
  std::string Msg(int n) const { return gSetupMessages[n]; }
};

TEST_F(SetupPagesTest, DefaultsAreTheScopesFolders) {
  EXPECT_EQ(page.Caption, "Vorlan Bible Setup");
  EXPECT_EQ(page.DirectoryName, HD().substr(0, HD().size() - 1));
  EXPECT_EQ(page.DataDirectoryName, UD().substr(0, UD().size() - 1));
  EXPECT_EQ(page.SharedDirectoryName, sandbox.root() + "home/Documents/Vorlan Bible");
  EXPECT_TRUE(page.SharedEnabled);
  EXPECT_FALSE(page.CmdDefaultEnabled);
  setup::SetupDirectoryEditChanged(page);
  EXPECT_TRUE(page.CmdDefaultEnabled);
  // The whole system's: its prefix, the shared folder under its share folder; not an
  // administrator of it, no shared folder to choose.
  const std::string t = sandbox.Dir("prefix");
  setenv("VRN_TEST_SYSTEM_PREFIX", t.c_str(), 1);
  setup::session().place = setup::ThisRunsPlace();
  gIsAdministrator = false;
  setup::SetupDirectoryCmdDefaultClick(page);
  EXPECT_EQ(page.DirectoryName, t + "lib/vorlan-bible");
  EXPECT_EQ(page.SharedDirectoryName, t + "share/vorlan-bible");
  EXPECT_FALSE(page.SharedEnabled);
  // An installed program's folder comes from its uninstall entry.
  ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, RegistryVRNPath, "UninstallString",
                                  sandbox.root() + "Bible/VrnDel \"Vorlan Bible\" \"Vorlan Bible\" \"\" \"\""));
  setup::SetupDirectoryCmdDefaultClick(page);
  EXPECT_EQ(page.DirectoryName, sandbox.root() + "Bible");
}

TEST_F(SetupPagesTest, BrowseStartsAtTheNearestExistingParent) {
  page.DirectoryName = sandbox.root() + "home/not/yet/there";
  hooks.folderPicker.picks = {sandbox.Dir("picked")};
  EXPECT_TRUE(setup::SetupDirectoryBrowse(page, 1));
  EXPECT_EQ(hooks.folderPicker.startFolders, (std::vector<std::string>{sandbox.root() + "home/"}));
  EXPECT_EQ(page.DirectoryName, sandbox.root() + "picked");
  hooks.folderPicker.picks = {""};
  EXPECT_FALSE(setup::SetupDirectoryBrowse(page, 2));
  EXPECT_EQ(page.DataDirectoryName, UD().substr(0, UD().size() - 1));
}

TEST_F(SetupPagesTest, OkChecksInOrder) {
  const std::string home = sandbox.root() + "home";
  sandbox.Write("foreign/a file", "not ours");
  struct Case {
    std::string program, data, shared;
    std::vector<std::string> boxes;
    std::deque<bool> answers;
  };
  const std::string ud = UD().substr(0, UD().size() - 1), sd = home + "/Documents/Vorlan Bible";
  const std::vector<Case> cases = {
      {"/a", ud, sd, {Msg(12) + " </a/>"}, {}},
      {home + "/new/Bible", ud, sd, {Msg(22) + " <" + home + "/new/Bible/>"}, {false}},
      {home + "/Bible", home + "/Bible/", sd, {Msg(22) + " <" + home + "/Bible/>", Msg(24) + " <" + home + "/Bible/>"}, {true}},
      {home, ud, sd, {Msg(12) + " <" + home + "/>"}, {}},
      {sandbox.root() + "foreign", ud, sd, {Msg(12) + " <" + sandbox.root() + "foreign/>"}, {}},
      {home + "/Prog", home + "/Documents", sd, {Msg(22) + " <" + home + "/Prog/>", Msg(12) + " <" + home + "/Documents/>"}, {true}},
      {home + "/Prog", ud, "/etc/vb", {Msg(22) + " <" + home + "/Prog/>", Msg(12) + " </etc/vb/>"}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ui.boxes.clear();
    ui.answers = c.answers;
    page.DirectoryName = c.program;
    page.DataDirectoryName = c.data;
    page.SharedDirectoryName = c.shared;
    EXPECT_FALSE(setup::SetupDirectoryCmdOKClick(page));
    EXPECT_EQ(ui.Texts(), c.boxes);
    EXPECT_TRUE(gSetupOK);
  }
  EXPECT_TRUE(setup::session().changes.empty());
  EXPECT_FALSE(fs::exists(home + "/Prog"));
}

TEST_F(SetupPagesTest, OkSetsTheFoldersAndLeavesTheProgramFolderAlone) {
  const std::string hd = HD();
  sandbox.Write("home/.local/share/vorlan-bible/.vorlan-bible-folder", "VorlanBible program 0123\r\n");
  sandbox.Write("home/.local/share/vorlan-bible/Startup.Log", "old log");
  const std::vector<std::string> before = Contents(hd);
  ASSERT_TRUE(setup::SetupDirectoryCmdOKClick(page));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(gProgramPath, hd);
  EXPECT_EQ(gUserDataPath, UD());
  EXPECT_EQ(Contents(hd), before);  // its stale files wait for the commit
  using Change = std::pair<std::string, std::string>;
  EXPECT_EQ(setup::session().changes, (std::vector<Change>{{"Startup.Log", ""}, {"Zuvur.Evu", ""}}));
  EXPECT_TRUE(setup::session().copyAdministratorConfiguration);
  EXPECT_TRUE(fs::exists(UD() + "Startup.Log"));
  EXPECT_NE(Read(UD() + "Startup.Log").find("Installing program to directory: <" + hd + ">"), std::string::npos);
  // The settings wait for the commit, which may never come.
  EXPECT_FALSE(fs::exists(UD() + "User.Ini"));
  setup::SetupDirectoryCommitSettings();
  EXPECT_EQ(IniRegistryRead("RebuildSystemLibrary", 1), "true");
}

TEST_F(SetupPagesTest, AUserDataFolderTypedOverTheDefaultTakesItAlong) {
  sandbox.Write("home/Documents/vorlan-bible/Notes/my note", "mine");
  page.DataDirectoryName = sandbox.root() + "home/Documents/Bible Data";
  ASSERT_TRUE(setup::SetupDirectoryCmdOKClick(page));
  EXPECT_EQ(Read(sandbox.root() + "home/Documents/Bible Data/Notes/my note"), "mine");
  EXPECT_FALSE(fs::exists(UD()));
}

TEST_F(SetupPagesTest, ValidAndAcceptableFolders) {
  const std::string root = sandbox.root();
  sandbox.Write("file", "x");
  EXPECT_TRUE(setup::IsValidPath(root + "home/a/b/c"));  // can be made below home

  EXPECT_FALSE(setup::IsValidPath(root + "file"));
  EXPECT_FALSE(setup::IsValidPath(root + "file/below"));
  EXPECT_FALSE(fs::exists(root + "home/a"));  // nothing made
  EXPECT_TRUE(setup::IsAcceptableProgramFolder(root + "missing"));
  EXPECT_TRUE(setup::IsAcceptableProgramFolder(sandbox.Dir("empty")));
  sandbox.Write("ours/.vorlan-bible-folder", "VorlanBible program 1\r\n");
  sandbox.Write("ours/Vrn", "x");
  EXPECT_TRUE(setup::IsAcceptableProgramFolder(root + "ours"));
  sandbox.Write("theirs/readme", "x");
  EXPECT_FALSE(setup::IsAcceptableProgramFolder(root + "theirs"));
  EXPECT_FALSE(setup::IsAcceptableProgramFolder(root + "file"));
}

TEST_F(SetupPagesTest, PrepareDirectoryRenamesOnlyOntoFreeNames) {
  const std::string hd = sandbox.Dir("hd");
  sandbox.Write("hd/KJV/Version.Dat", std::string(1, '\x08') + std::string(1423, '\0'));
  sandbox.Write("hd/$KJV.Bat", "kjv");
  sandbox.Write("hd/_NIV.Bat", "niv");
  sandbox.Write("hd/Notes.123/n00001", "note");
  sandbox.Write("hd/Greek-Lex.045/g00001", "lex");
  sandbox.Write("hd/_ASV.Bat", "asv");
  sandbox.Write("hd/$ASV.Bat", "already there");
  sandbox.Write("hd/locked", "read only");
  fs::permissions(hd + "locked", fs::perms::owner_read);
  setup::PrepareDirectory(hd);
  EXPECT_EQ(Listing(hd), (std::vector<std::string>{"$ASV.Bat", "$NIV.Bat", "Greek_Lex04/", "Greek_Lex04/g00001", "KJV/",
                                                   "KJV/Version.Dat", "Notes12/", "Notes12/n00001", "_ASV.Bat", "_KJV.Bat",
                                                   "locked"}));
  EXPECT_EQ(Read(hd + "$ASV.Bat"), "already there");
  EXPECT_EQ(LogCount("PrepareDirectory: " + hd + "_ASV.Bat not renamed, $ASV.Bat exists"), 1);
  EXPECT_NE(fs::status(hd + "locked").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(SetupPagesTest, FreeSpaceOfTheSetup) {
  const std::string hd = HD();
  setup::gFreeSpace = [](const std::string&) { return 8096LL; };
  EXPECT_TRUE(setup::CheckFreeSpace(hd, 8096));
  EXPECT_TRUE(ui.boxes.empty());
  setup::gFreeSpace = [](const std::string&) { return 8095LL; };
  EXPECT_FALSE(setup::CheckFreeSpace(hd, 8096));
  EXPECT_FALSE(gSetupOK);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "There is not enough free disk space on " + MountFolder(hd) + ". The setup needs 1 KB more.");
  EXPECT_EQ(ui.boxes[0].caption, "Vorlan Bible");
}

}  // namespace
