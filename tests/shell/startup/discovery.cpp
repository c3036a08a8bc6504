// labels: unit startup shell
// Module discovery of the catalogue rebuild over small trees, against the log lines support
// staff read and the catalogue it leaves.
#include "shell/startup/discovery.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/catalogue/notesctl.h"
#include "engine/data/mds.h"
#include "engine/notes/notes.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "shell/startup/autoload.h"
#include "support/catalogue_support.h"
#include "support/twobookmodule.h"

namespace {

// A header read into a scratch data set, current while the test looks at it.
struct HeaderSet {
  TMds mds;
  TMds* saved = gCurrentMds;
  HeaderSet() { gCurrentMds = &mds; }
  ~HeaderSet() { gCurrentMds = saved; }
};

class DiscoveryTest : public cattest::CatalogueTest {
 protected:
  std::string pgm, user;
  void SetUp() override {
    CatalogueTest::SetUp();
    pgm = gProgramPath = sandbox.Dir("pgm");
    user = gUserDataPath = sandbox.Dir("user");
    gSharedPath.clear();
    gCDPath.clear();
    InitialDLLNotes();
    gStartupLogList.clear();
  }
  void TearDown() override {
    gScannedFolders.clear();
    CatalogueTest::TearDown();
  }
  // A compiled version "Two" (folder name given) with its Text.Dat.
  void Version(const std::string& folder) {
    TDBControl header = vrntest::TwoBookModule();
    header.VersionStd.VersionID = 8;
    if (header.VersionStd.EncodingOffset < kFirstHotToken) header.VersionStd.EncodingOffset = kFirstHotToken;
    header.VersionExt.ModuleShortTitle = "Two";
    header.VersionExt.ModuleTitle = "Two books";
    const std::string dir = sandbox.Dir(folder);
    ASSERT_TRUE(header.VersionSave(dir));
    sandbox.Write(folder + "Text.Dat", "text");
    cattest::SetDay(dir + "Text.Dat", 2020, 1, 1);
  }
  // The log from the first line holding `from` on.
  TStringList LogFrom(const std::string& from) const {
    auto it = std::find_if(gStartupLogList.begin(), gStartupLogList.end(),
                           [&](const std::string& l) { return l.find(from) != std::string::npos; });
    return TStringList(it, gStartupLogList.end());
  }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
  int Code(const std::string& name) {
    if (!ctl().FindModule(name)) return -1;
    const int c = ctl().GetModuleCode();
    ctl().EndAccess();
    return c;
  }
};

TEST_F(DiscoveryTest, OneFolderScanLogsEachDecision) {
  sandbox.Dir("pgm/Empty");
  sandbox.Write("pgm/Stuff/a.txt", "x");
  sandbox.Write("pgm/Kept/Text.Dat", "x");
  sandbox.Write("pgm/Mine.Map", std::string(3892, '\0'));
  sandbox.Write("pgm/Mine00/v00001", "x");
  sandbox.Write("pgm/Mine03/v00001", "x");
  sandbox.Write("pgm/TSKx.Map", std::string(3892, '\0'));
  sandbox.Write("pgm/readme.txt", "x");
  sandbox.Write("pgm/Paragrap.Map", "x");
  Version("pgm/Two/");
  TStringList folders{pgm.substr(0, pgm.size() - 1)};
  GetDirectoryContents(folders, true);
  const TStringList expected = {
      "**Processing " + pgm.substr(0, pgm.size() - 1),
      "  Dir: Dir Dropped: Empty",
      "  Dir: File Dropped: Paragrap.Map",
      "  Dir: File Dropped: readme.txt",
      "  Sorted Directory Contents",
      "  Lst: Dir: Kept",
      "  Lst: Dir: Mine00",
      "  Lst: Dir: Mine03",
      "  Lst: Dir: Stuff",
      "  Lst: Dir: Two",
      "  Lst: File: Mine",
      "  Lst: File: TSKx",
      "  Empty Directories Ignored",
      "  Non-Vrn Directories Ignored",
      "  Ignored: Non-Vrn Dir: Stuff",
      "  Purged Directory Contents of extraneous Note Directories",
      "  Lst: Dir: Kept",
      "  Lst: Dir: Two",
      "  Lst: File: Mine",
      "  Lst: File: TSKx",
      "  Vsn8:  Version added to Zuvur.Evu Two 1",
      "  Vsn5b: Obsolete Version 5 or Unknown Directory Ignored Kept",
      "  Map:  Note Added to Zuvur.Evu Mine",
      "  Map:  Note Added to Zuvur.Evu TSKx",
      "** End **",
  };
  // The catalogue's own entry lines are its business; the scan's lines are indented or "**".
  TStringList got = LogFrom("**Processing");
  got.erase(std::remove_if(got.begin(), got.end(),
                           [](const std::string& l) {
                             return !(l.rfind("  ", 0) == 0 || l.rfind("**", 0) == 0) || l.rfind("  Misc:", 0) == 0;
                           }),
            got.end());
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(Directory_Exists(pgm + "Empty/"));
  EXPECT_TRUE(Directory_Exists(pgm + "Kept/"));
  // A note map is notes ("Notes", 6), one named "TSK..." cross references ("Xrefs", 7).
  EXPECT_EQ(Code("Mine"), 6);
  EXPECT_EQ(Code("TSKx"), 7);
  ASSERT_TRUE(ctl().FindModule("Mine"));
  EXPECT_EQ(ctl().GetModuleNoteType(), 4);
  ctl().EndAccess();
}

// A catalogue the rebuild wrote under the old rule (a "TSK" map as notes, every other map as
// cross references) gets the codes the rebuild now gives; a code a notes control file gave,
// and any compiled module, stay as they are.
TEST_F(DiscoveryTest, NoteMapCodesOfAnOlderCatalogueAreCorrected) {
  const struct {
    const char* name;
    int code, database;
    bool control;
    int wanted;
  } rows[] = {{"Notes", 7, 0, false, 6}, {"TSKa", 6, 0, false, 7}, {"Own", 7, 0, true, 7},
              {"Compiled", 7, 1, false, 7}, {"TSKb", 7, 0, false, 7}};
  for (const auto& r : rows) {
    ctl().AddModuleWithNoteType(r.name, 4);
    ctl().SetModuleCode(static_cast<std::uint8_t>(r.code));
    ctl().SetModuleDBCode(static_cast<std::uint8_t>(r.database));
    ctl().SetModulePath(user + r.name);
    ctl().SetModuleHeader(1);
    if (r.control) {
      TNoteControl record;
      record.ModuleAbr = r.name;
      record.ModuleCode = static_cast<std::uint8_t>(r.code);
      const std::string file = ctl().GetModuleNoteControlFile(4);
      MakeDir(file.substr(0, file.find_last_of('/') + 1));
      ASSERT_TRUE(SaveNotesCtl(file, record)) << file;
    }
    ctl().EndAccess();
  }
  CorrectNoteMapCodes();
  for (const auto& r : rows) EXPECT_EQ(Code(r.name), r.wanted) << r.name;
  EXPECT_TRUE(Logged("  Map: Module code corrected for Notes: Xrefs -> Notes"));
  EXPECT_TRUE(Logged("  Map: Module code corrected for TSKa: Notes -> Xrefs"));
}

TEST_F(DiscoveryTest, CompiledVersionAddedOnceFromTwoFolders) {
  Version("pgm/Two/");
  Version("user/Two/");
  TStringList folders{pgm.substr(0, pgm.size() - 1), user.substr(0, user.size() - 1)};
  GetDirectoryContents(folders, true);
  folders.erase(folders.begin());
  GetDirectoryContents(folders, false);
  EXPECT_TRUE(Logged("  Vsn8:  Version added to Zuvur.Evu Two 1"));
  EXPECT_TRUE(Logged("  Vsn8: Version not added, already exists in Zuvur.Evu Two"));
  int count = 0;
  TInt h = -1;
  while (ctl().GetNextModuleHandle(h))
    if (ctl().GetModuleAbr() == "Two") ++count;
  ctl().EndAccess();
  EXPECT_EQ(count, 1);
}

TEST_F(DiscoveryTest, CheckUpdateCodes) {
  Version("pgm/Two/");
  HeaderSet set;
  ASSERT_TRUE(set.mds.DBControl->VersionLoad(pgm + "Two/", pgm + "Two/"));
  EXPECT_EQ(CheckUpdate("Two", pgm + "Two/"), 1);  // not in the catalogue
  ctl().AddModuleFromVersionData(pgm + "Two/");
  ctl().EndAccess();
  EXPECT_EQ(CheckUpdate("Two", pgm + "Two/"), 0);  // same Text.Dat
  ::unlink((pgm + "Two/Text.Dat").c_str());
  EXPECT_EQ(CheckUpdate("Two", pgm + "Two/"), 4);  // the installed one lost its Text.Dat
  Version("cd/Two/");
  sandbox.Write("pgm/Two/Text.Dat", "old");
  cattest::SetDay(pgm + "Two/Text.Dat", 2010, 1, 1);
  EXPECT_EQ(CheckUpdate("Two", sandbox.root() + "cd/Two/"), 6);  // newer, but no CD to update from
  gCDPath = sandbox.root() + "cd/";
  EXPECT_EQ(CheckUpdate("Two", sandbox.root() + "cd/Two/"), 5);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Two/Text.Dat"), "text");
  EXPECT_TRUE(Logged("Module updated on hard disk for Text.Dat"));
  // A copy that fails half way keeps the installed module as it was.
  sandbox.Write("pgm/Two/Text.Dat", "installed");
  cattest::SetDay(pgm + "Two/Text.Dat", 2010, 1, 1);
  ASSERT_EQ(::symlink("/nowhere/at/all", (sandbox.root() + "cd/Two/Vanished.Dat").c_str()), 0);
  EXPECT_EQ(CheckUpdate("Two", sandbox.root() + "cd/Two/"), 6);
  EXPECT_EQ(vrntest::Sandbox::Read(pgm + "Two/Text.Dat"), "installed");
  EXPECT_TRUE(File_Exists(pgm + "Two/Version.Dat"));
  ::unlink((sandbox.root() + "cd/Two/Vanished.Dat").c_str());
  ASSERT_TRUE(ctl().FindModule("Two"));
  ctl().SetModuleIndex(1);
  ctl().EndAccess();
  EXPECT_EQ(CheckUpdate("Two", pgm + "Two/"), 2);  // combined
  Add("Txt", 0, pgm + "Txt");
  ASSERT_TRUE(ctl().FindModule("Txt"));
  ctl().SetModuleLanguageCode(set.mds.DBControl->VersionStd.LanguageCode);
  ctl().EndAccess();
  EXPECT_EQ(CheckUpdate("Txt", pgm + "Two/"), 3);  // a text module on the hard disk
}

TEST_F(DiscoveryTest, ObsoleteTreesOfACdRunGoToTheTrash) {
  gCDPath = sandbox.Dir("cd");
  sandbox.Dir("cd/bible");
  sandbox.Write("pgm/3TpMine/t00001", "the user's own module");
  sandbox.Write("pgm/ImgOld/i00001", "x");
  EXPECT_TRUE(GetModuleInfo());
  EXPECT_FALSE(Directory_Exists(pgm + "3TpMine/"));
  EXPECT_TRUE(Logged("  Info: Moved to trash: " + pgm + "3TpMine"));
  bool kept = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(sandbox.root() + "home"))
    kept = kept || e.path().filename() == "t00001";
  EXPECT_TRUE(kept) << "the tree is in the trash, not gone";
}

TEST_F(DiscoveryTest, CheckDirectoriesResolvesWildcardNames) {
  TStringList list{"1GrkAbc00", "1GrkAbc03", "1Other"};
  std::string name = "Grk???";
  EXPECT_TRUE(CheckDirectories(list, name, 3, 5));
  EXPECT_EQ(name, "GrkAbc");
  EXPECT_EQ(list, (TStringList{"1GrkAbc03", "1Other"}));
  std::string none = "Hebrew";
  EXPECT_FALSE(CheckDirectories(list, none, 3, 8));
  EXPECT_TRUE(CheckDBFiles(list, "other", '1'));
  EXPECT_FALSE(CheckDBFiles(list, "other", '2'));
}

TEST_F(DiscoveryTest, PhaseTwoRunAddsBasicAndPseudoModules) {
  Version("pgm/Two/");
  EXPECT_TRUE(GetModuleInfo());
  EXPECT_TRUE(Logged("**Processing " + pgm.substr(0, pgm.size() - 1)));
  EXPECT_TRUE(Logged("**Processing " + user.substr(0, user.size() - 1)));
  for (const char* line : {"  Dummy-2: Module Added to Zuvur.Evu MMPLAYER", "  Dummy-2: Module Added to Zuvur.Evu DOCUMENT",
                           "  Dummy-3: Obsolete Module Not Added to Zuvur.Evu 4Topic", "Audio: Audio Not Enabled",
                           "  Vsn8:  Version added to Zuvur.Evu Two 1", "** End **"})
    EXPECT_TRUE(Logged(line)) << line;
  const auto phase = std::find_if(gStartupLogList.begin(), gStartupLogList.end(),
                                  [](const std::string& l) { return l.rfind(">>>> Starting Phase 2 of Setup at ", 0) == 0; });
  ASSERT_NE(phase, gStartupLogList.end());
  EXPECT_NE(phase->find(" for 2.00.04 June 21, 2006 <<<<"), std::string::npos);
  EXPECT_EQ(Code("MMPLAYER"), 15);
  // The placeholders whose note folders are all missing are gone again.
  EXPECT_EQ(Code("Greek"), -1);
  EXPECT_EQ(Code("Hebrew"), -1);
}

TEST_F(DiscoveryTest, BasicModulesWithNotesKeepTheirRowsCode) {
  // The Greek lexicon's notes in the program folder (its placeholder entry stays), the Hebrew
  // one's in a folder of its own name: both with their rows' codes, which a later load of the
  // catalogue keeps (an undefined code is an invalid entry there).
  sandbox.Write("pgm/Greek00/g04000", "04014\r\n before\r\n");
  sandbox.Write("pgm/Hebrew03/h00000", "00430\r\n elohim\r\n");
  sandbox.Write("pgm/Hebrew/readme", "x");
  EXPECT_TRUE(GetModuleInfo());
  EXPECT_TRUE(Logged("  Misc: Module Added to Zuvur.Evu Hebrew"));
  EXPECT_EQ(Code("Greek"), 2);
  EXPECT_EQ(Code("Hebrew"), 3);
}

}  // namespace
