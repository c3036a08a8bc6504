// labels: unit startup shell
// The archive auto-load at start-up and the folder upkeep routines it shares a unit with.
#include "shell/startup/autoload.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/notes/notes.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/archives/archive.h"
#include "setup/archives/restore.h"
#include "setup/archives/setup_support.h"
#include "setup/archives/restorefind.h"
#include "shell/startup/upkeep.h"
#include "support/catalogue_support.h"

namespace {

class AutoLoadTest : public cattest::CatalogueTest {
 protected:
  std::string pgm, user, drop;
  struct Call {
    std::string archive, destination;
  };
  std::vector<Call> calls;
  std::function<bool(const std::string&)> outcome = [](const std::string&) { return true; };

  void SetUp() override {
    CatalogueTest::SetUp();
    pgm = gProgramPath = sandbox.Dir("pgm");
    user = gUserDataPath = sandbox.Dir("user");
    drop = sandbox.Dir("cd");
    ResetAutoLoad();
    InitialDLLNotes();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[316] = {"Modules Added", "These modules were added: %1"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    ::setenv("TMPDIR", sandbox.Dir("tmp").c_str(), 1);
    gInstallArchive = [this](const std::string& a, const std::string& d, int) {
      calls.push_back({a, d});
      if (!outcome(a)) return false;
      MakeDir(d);
      return sandbox.Write(d.substr(sandbox.root().size()) + "Version.Dat", "new").size() > 0;
    };
  }
  void TearDown() override {
    ResetAutoLoad();
    ::unsetenv("TMPDIR");
    CatalogueTest::TearDown();
  }
  std::string Archive(const std::string& folder, const std::string& name, const std::string& title) {
    std::uint8_t record[50];
    arc::EncodeTitle(title, record);
    return sandbox.Write(folder + name, std::string(reinterpret_cast<char*>(record), 50));
  }
  void List(const TStringList& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    sandbox.Write("user/AutoLoad.Lst", text);
  }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
  // The hidden entries of a folder: what a staging folder would leave.
  static TStringList Hidden(const std::string& folder) {
    TStringList names;
    for (const plat::DirEntry& e : plat::ListFolder(folder))
      if (!e.name.empty() && e.name[0] == '.') names.push_back(e.name);
    return names;
  }
  TStringList ListNow() const {
    TStringList l;
    if (File_Exists(user + "AutoLoad.Lst")) LoadFromFile(l, user + "AutoLoad.Lst", false);
    return l;
  }
};

TEST_F(AutoLoadTest, ListedArchivesInstallThroughStagingAndAreAnnounced) {
  const std::string kjv = Archive("cd/", "KJV.101", "King James");
  const std::string spell = Archive("cd/", "SpellSys.101", "Spelling");
  sandbox.Write("cd/KJV.802", "second volume");
  sandbox.Write("cd/KJV.txt", "a file of the same name that is no volume");
  sandbox.Write("cd/VrnSetup.Exe", "launcher");
  sandbox.Write("pgm/KJV/Version.Dat", "old");
  List({kjv, spell, "Setup 2.0"});
  EXPECT_EQ(AutoLoadModule(), 2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].destination.rfind(pgm + ".KJV.autoload.", 0), 0u) << calls[0].destination;
  EXPECT_EQ(calls[0].destination.substr(calls[0].destination.size() - 5), "/KJV/");
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "KJV/Version.Dat"), "new");
  EXPECT_TRUE(Hidden(pgm).empty());
  // The install medium keeps its archives and its launcher.
  EXPECT_TRUE(File_Exists(kjv));
  EXPECT_TRUE(File_Exists(drop + "KJV.802"));
  EXPECT_TRUE(File_Exists(drop + "KJV.txt"));
  EXPECT_TRUE(File_Exists(drop + "VrnSetup.Exe"));
  EXPECT_FALSE(File_Exists(user + "AutoLoad.Lst"));
  EXPECT_EQ(gAutoLoadedModules, (TStringList{"KJV", "SpellSys"}));
  // Message 316 names KJV only: the spelling archive is counted, not announced.
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("KJV"), std::string::npos);
  EXPECT_EQ(hooks.messages.shown[0].text.find("SpellSys"), std::string::npos);
  EXPECT_TRUE(Logged("AutoLoading: " + drop + "KJV"));
  EXPECT_TRUE(Logged("AutoLoad Complete for KJV"));
}

TEST_F(AutoLoadTest, SpellingArchiveAloneShowsNoMessage) {
  List({Archive("cd/", "SpellUsr.101", "Spelling")});
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(AutoLoadTest, LinesThatNameNoArchiveOrNoValidNameAreSkipped) {
  const std::string plain = sandbox.Write("cd/notes.txt", "not an archive");
  const std::string bad = Archive("cd/", "K-J.101", "Bad name");
  const std::string longTitle = sandbox.Write("cd/Long.101", std::string("\x80\x31", 2) + std::string(48, 'x'));
  List({plain, bad, longTitle});
  EXPECT_EQ(AutoLoadModule(), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(File_Exists(plain));      // no archive: left alone
  EXPECT_TRUE(File_Exists(longTitle));  // a title record longer than 48: not an archive
  EXPECT_TRUE(File_Exists(bad));        // invalid name: skipped; a medium keeps its archives
  EXPECT_TRUE(Logged("AutoLoad Skipped (Invalid Name) for: " + drop + "K-J"));
  // In the user data folder the volumes of an invalid name go.
  const std::string badHere = Archive("user/", "K-J.101", "Bad name");
  List({badHere});
  EXPECT_EQ(AutoLoadModule(), 0);
  EXPECT_FALSE(File_Exists(badHere));
}

// A failed install keeps the module; its line leaves the list, so it is not tried at every
// start (an install medium keeps its archive; one in the user data folder goes to the trash),
// and the lines after it wait for the next start.
TEST_F(AutoLoadTest, FailedInstallKeepsTheModuleDropsItsLineAndKeepsTheRest) {
  const std::string a = Archive("cd/", "Aaa.101", "A"), b = Archive("cd/", "Bbb.101", "B"),
                    c = Archive("cd/", "Ccc.101", "C");
  sandbox.Write("pgm/Bbb/Version.Dat", "old");
  outcome = [&](const std::string& name) { return name != b; };
  List({a, b, c, "Setup 2.0"});
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Bbb/Version.Dat"), "old");
  EXPECT_TRUE(File_Exists(b));
  EXPECT_TRUE(File_Exists(c));
  EXPECT_TRUE(Hidden(pgm).empty());
  EXPECT_EQ(ListNow(), (TStringList{c}));
  // The list this run wrote back does not count as waiting, a new one does.
  EXPECT_FALSE(AutoLoadListWaiting());
  // In the user data folder the refused archive goes to the trash.
  const std::string mine = Archive("user/", "Bbb.101", "B");
  outcome = [&](const std::string& name) { return name != mine; };
  List({mine});
  EXPECT_EQ(AutoLoadModule(), 0);
  EXPECT_FALSE(File_Exists(mine));
  EXPECT_TRUE(File_Exists(sandbox.root() + "home/.local/share/Trash/files/Bbb.101"));
  EXPECT_EQ(ListNow(), TStringList{});
  List({c});
  EXPECT_TRUE(AutoLoadListWaiting());
}

TEST_F(AutoLoadTest, ExceptionDuringAnInstallIsLoggedAndTheLoopGoesOn) {
  const std::string a = Archive("cd/", "Aaa.101", "A"), b = Archive("cd/", "Bbb.101", "B");
  gInstallArchive = [&](const std::string& name, const std::string& d, int) {
    if (name == a) throw std::runtime_error("broken");
    MakeDir(d);
    return true;
  };
  List({a, b});
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_TRUE(Logged("AutoLoad Failed for: " + drop + "Aaa"));
  EXPECT_TRUE(File_Exists(a));
  EXPECT_EQ(ListNow(), (TStringList{a}));
}

TEST_F(AutoLoadTest, BackupLyingBesideAnInstalledModuleIsLeftAlone) {
  Add("KJV", 0, pgm + "KJV");
  const std::string backup = Archive("user/", "KJV.101", "My KJV backup");
  // An install medium's archive goes in where no module of its name is installed.
  sandbox.Write("pgm/Install.Msg", "ENG English");
  const std::string medium = Archive("pgm/", "KJV.801", "KJV from the medium");
  const std::string fresh = Archive("pgm/", "Web.101", "Web");
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_TRUE(File_Exists(backup));
  EXPECT_TRUE(File_Exists(medium));
  EXPECT_TRUE(Logged("AutoLoad Skipped (Module Installed) for: " + pgm + "KJV"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].archive, fresh);
  EXPECT_FALSE(File_Exists(user + "AutoLoad.Lst"));
}

TEST_F(AutoLoadTest, RealArchiveIsRestoredBesideAndMovedIntoPlace) {
  ResetAutoLoad();  // the setup's own restore
  vrntest::ScriptedArchiveEvents quiet;
  arc::TArchiveWriter w(quiet);
  ASSERT_TRUE(w.Init(drop, "Lex", "Lex - title", arc::kFloppyVolume, true));
  ASSERT_TRUE(w.AddBytes("g00001", "00001 alpha", 0x5A216000u, 50, 0, false));
  ASSERT_TRUE(w.End());
  sandbox.Write("pgm/Lex00/g00001", "00001 old");
  List({drop + "Lex.801"});
  EXPECT_EQ(AutoLoadModule(), 1);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Lex00/g00001"), "00001 alpha");
  EXPECT_TRUE(Hidden(pgm).empty());
  EXPECT_TRUE(File_Exists(drop + "Lex.801"));  // the medium's archive stays
  ASSERT_TRUE(ctl().FindActiveModule("Lex"));
  EXPECT_EQ(ctl().GetModulePath().find(".autoload"), std::string::npos) << ctl().GetModulePath();
  ctl().EndAccess();
}

TEST_F(AutoLoadTest, BldNoteWritesTheMapOnceAndDropsEmptyNoteFolders) {
  sandbox.Dir("user/Notes00");
  sandbox.Write("user/Notes03/n00001", "x");
  BldNote("Notes", 80, user);
  const std::string map = vrntest::Sandbox::Read(user + "Notes.Map");
  ASSERT_EQ(map.size(), 3892u);
  EXPECT_EQ(map.substr(0, 3888), std::string(3888, '\0'));
  EXPECT_EQ(map.substr(3888), std::string("\x50\0\0\0", 4));
  EXPECT_FALSE(Directory_Exists(user + "Notes00/"));
  EXPECT_TRUE(Directory_Exists(user + "Notes03/"));
  sandbox.Write("user/Notes.Map", "kept");
  BldNote("Notes", 80, user);
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Notes.Map"), "kept");
}

TEST_F(AutoLoadTest, RenameBookNameFileOnlyAtSixtySixLines) {
  for (int n : {65, 66, 67}) {
    const std::string folder = sandbox.Dir("books" + std::to_string(n));
    std::string text;
    for (int i = 0; i < n; ++i) text += "Book\r\n";
    sandbox.Write("books" + std::to_string(n) + "/BookName.Lst", text);
    RenameBookNameFile(folder);
    EXPECT_EQ(File_Exists(folder + "NewBkNms.Lst"), n == 66) << n;
    EXPECT_EQ(File_Exists(folder + "BookName.Lst"), n != 66) << n;
  }
}

TEST_F(AutoLoadTest, DummyModuleGoesOnlyWhenAllItsNoteFoldersAreEmpty) {
  Add("4Topic", 5, pgm + "4Topic");
  sandbox.Dir("pgm/4Topic00");
  sandbox.Write("pgm/4Topic05/t00001", "x");
  DeleteDummyModule("4Topic", 1, 32);
  EXPECT_TRUE(ctl().FindModule("4Topic"));
  ctl().EndAccess();
  ::unlink((pgm + "4Topic05/t00001").c_str());
  DeleteDummyModule("4Topic", 1, 32);
  EXPECT_FALSE(ctl().FindModule("4Topic"));
  ctl().EndAccess();
  EXPECT_TRUE(Logged("  Dummy-Module-0: Obsolete Module: 4Topic Deleted"));
}

}  // namespace
