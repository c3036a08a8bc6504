// labels: unit catalogue
// Module locations: the folders of a start, stored paths with their placeholders, the
// location tests, the derived paths, the command line, and the program CD over a fake mount
// list and sandboxed CD trees.
#include <sys/stat.h>

#include <fstream>

#include "support/catalogue_support.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"

namespace fs = std::filesystem;

namespace {

using cattest::CatalogueTest;
using cattest::SetDay;

class CataloguePaths : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    gProgramPath = sandbox.Dir("P");
    gUserDataPath = sandbox.Dir("P/Data");
    gSharedPath = sandbox.Dir("S");
    gCDPath = sandbox.Dir("C/vrn");
  }
  void TearDown() override {
    ResetConfigur();
    CatalogueTest::TearDown();
  }

  std::string Stored(TInt h) { return ctl().Strings[h].ModulePath; }
  std::string StoredCd(TInt h) { return ctl().Strings[h].ModuleCDPath; }

  void ScanForCd(bool on) {
    TIniFile(gUserDataPath + "User.Ini").WriteString("Registry", "ScanForVrnCD", on ? "1" : "0");
  }
};

TEST_F(CataloguePaths, ModulePathsAreStoredAgainstTheirPlace) {
  const std::string root = sandbox.root();
  const struct {
    std::string path, stored, cd, resolved;
  } cases[] = {
      {root + "P/Data/Kjv", "&ud\\Kjv", "*", root + "P/Data/Kjv"},
      {root + "P/Kjv", "&hd\\Kjv", "*", root + "P/Kjv"},
      {root + "P/Kjv/", "&hd\\Kjv", "*", root + "P/Kjv"},
      {root + "p/data/kjv", "&ud\\kjv", "*", root + "P/Data/kjv"},  // folders compare without case
      {root + "S/Mods/Kjv", "&sd\\Mods/Kjv", "*", root + "S/Mods/Kjv"},
      {root + "C/vrn/bible/Kjv", "&cd\\bible/Kjv", "&cd\\bible/Kjv", root + "C/vrn/bible/Kjv"},
      {"/opt/modules/Kjv", "/opt/modules/Kjv", "*", "/opt/modules/Kjv"},
      {"*", "*", "*", "*"},
  };
  for (const auto& c : cases) {
    ctl().AddModuleWithModuleCode("M" + std::to_string(ctl().Count), 0);
    const TInt h = ctl().GetModuleHandle();
    ctl().SetModulePath(c.path);
    EXPECT_EQ(Stored(h), c.stored) << c.path;
    EXPECT_EQ(StoredCd(h), c.cd) << c.path;
    EXPECT_EQ(ctl().GetModulePath(), c.resolved) << c.path;
  }
}

TEST_F(CataloguePaths, UserFolderEqualToTheProgramFolderKeepsPathsAbsolute) {
  gUserDataPath = gProgramPath;
  ctl().AddModuleWithModuleCode("KJV", 0);
  ctl().SetModulePath(gProgramPath + "Kjv");
  EXPECT_EQ(Stored(0), gProgramPath + "Kjv");
  EXPECT_FALSE(IsOnHardDrive(gProgramPath + "Kjv"));
  EXPECT_FALSE(IsOnUserHardDrive(gProgramPath + "Kjv"));
}

TEST_F(CataloguePaths, StoredPathsResolve) {
  const std::string root = sandbox.root();
  const struct {
    const char* stored;
    std::string resolved;
  } cases[] = {
      {"&hd\\sub\\Kjv", root + "P/sub/Kjv"},  // either delimiter after the placeholder
      {"&hd\\sub/Kjv", root + "P/sub/Kjv"},
      {"&sd\\Kjv", root + "S/Kjv"},
      {"&cd\\bible\\Kjv", root + "C/vrn/bible/Kjv"},
      {"&HD\\Kjv", "&HD\\Kjv"},  // placeholders match exactly
      {"&CD\\Kjv", "&CD\\Kjv"},
      {"&ud\\..\\Kjv", ""},      // a path leaving its place is no path
      {"&ud\\a/../../Kjv", ""},
      {"&xx\\..", ""},
      {"/abs/../kept", "/abs/../kept"},
      {"*", "*"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveStoredPath(c.stored), c.resolved) << c.stored;
  EXPECT_EQ(StoredPathPrefix("&hd\\sub\\Kjv.v2"), "Kjv");
  EXPECT_EQ(StoredPathPrefix("/a/b/Kjv/"), "Kjv");
  gCDPath.clear();
  EXPECT_EQ(ResolveStoredPath("&cd\\bible\\Kjv"), "&cd\\bible\\Kjv");
}

TEST_F(CataloguePaths, CdPathRules) {
  const std::string root = sandbox.root();
  ctl().AddModuleWithModuleCode("KJV", 0);
  ctl().SetModulePath(gProgramPath + "Kjv");
  const struct {
    std::string in, stored;
  } cases[] = {
      {root + "C/vrn/bible/Kjv/", "&cd\\bible/Kjv"},
      {"", "*"},
      {root + "P/Other", "*"},     // on the hard drive
      {"/opt/elsewhere", "*"},     // not a CD location
      {"&cd\\bible\\Kjv", "&cd\\bible\\Kjv"},
  };
  for (const auto& c : cases) {
    ctl().SetModuleCDPath(c.in);
    EXPECT_EQ(StoredCd(0), c.stored) << c.in;
  }
  EXPECT_EQ(ctl().GetModuleCDPath(), root + "C/vrn/bible/Kjv");
  ctl().SetModuleCDPath("*");
  EXPECT_EQ(ctl().GetModuleCDPath(), "");
}

TEST_F(CataloguePaths, DerivedPaths) {
  const std::string root = sandbox.root();
  ctl().AddModuleWithModuleCode("Notes", 6);
  ctl().SetModuleCode(6);
  ctl().SetModulePath(gUserDataPath + "Notes");
  EXPECT_EQ(ctl().GetModuleNoteControlPath(), root + "P/Data/Notes00/");
  EXPECT_EQ(ctl().GetModuleNoteControlFile(ntNTS), root + "P/Data/Notes00/v03000");
  EXPECT_EQ(ctl().GetModuleNoteControlFile(ntTPC), root + "P/Data/Notes00/t03000");
  EXPECT_EQ(ctl().GetModuleIndexPath(), root + "P/Data/Notes.Map");
  ctl().SetModuleDBCode(1);
  EXPECT_EQ(ctl().GetModuleNoteControlPath(), root + "P/Data/Notes/");
  EXPECT_EQ(ctl().GetModuleIndexPath(), root + "P/Data/Notes/Index.Dat");
  ctl().SetModuleDBCode(3);
  EXPECT_EQ(ctl().GetModuleNoteControlPath(), "");
  EXPECT_EQ(ctl().GetModuleIndexPath(), "");
  ctl().AddModuleWithModuleCode("&Install", kModuleCodeControl);
  ctl().SetModuleDBCode(1);
  ctl().SetModulePath(gProgramPath + "Install");
  EXPECT_EQ(ctl().GetModuleIndexPath(), root + "P/&Install.Map");
}

TEST_F(CataloguePaths, ModuleOnCdRom) {
  const TInt onCd = Add("CdKjv", 0, gCDPath + "bible/Kjv");
  Add("HdKjv", 0, gProgramPath + "Kjv");
  ctl().Entries[onCd].ModuleHeader = 2;
  ctl().SetModuleHandle(1);
  EXPECT_TRUE(ctl().ModuleOnCDRom(ntVSN, 0));
  EXPECT_FALSE(ctl().ModuleOnCDRom(ntVSN, 1));
  EXPECT_FALSE(ctl().ModuleOnCDRom(ntUnassigned, -1));  // the current entry
  EXPECT_EQ(ctl().GetModuleHandle(), 1);
  gCDPath.clear();
  EXPECT_FALSE(ctl().ModuleOnCDRom(ntVSN, 0));
}

// "?" stands for a blank and nothing more; only the environment turns on the developer layout.
TEST_F(CataloguePaths, CommandLineAndDeveloperLayout) {
  SetCommandLine({"Vrn", "desktop?name"});
  EXPECT_EQ(StartupDeskTop(), "desktop name");
  EXPECT_FALSE(IsDebugMode());
  SetCommandLine({"Vrn", "first", "Second Desk"});
  EXPECT_EQ(StartupDeskTop(), "Second Desk");
  SetCommandLine({"Vrn"});
  GetSPPath();
  EXPECT_EQ(gSetupPath, "");

  const std::string dev = sandbox.Dir("dev");
  setenv(kDeveloperFolderVariable, dev.c_str(), 1);
  EXPECT_TRUE(IsDebugMode());
  gPowerUser = true;
  EXPECT_EQ(GetUDPath(gProgramPath), dev + "Data/");
  gPowerUser = false;
  setenv(kDeveloperFolderVariable, "relative/dir", 1);
  EXPECT_FALSE(IsDebugMode());
}

TEST_F(CataloguePaths, UserAndSharedFolders) {
  const std::string documents = sandbox.root() + "home/Documents/";
  EXPECT_EQ(GetUDPath("/opt/Vorlan/"), documents + "Vorlan/");
  EXPECT_EQ(GetUDPath("/opt/Vorlan"), documents + "Vorlan/");
  // The administrator directory of the configuration counts for an administrator only.
  const std::string admin = sandbox.Dir("srv/admin");
  TIniFile(gProgramPath + "User.Ini").WriteString("RunNumber", "AdministratorDirectory", admin);
  TIniFile(gProgramPath + "User.Ini").WriteString("RunNumber", "SharedDirectory", "/srv/shared");
  gAdministratorState = 2;
  EXPECT_EQ(GetUDPath(gProgramPath), documents + "P/");
  gIsAdministrator = true;
  EXPECT_EQ(GetUDPath(gProgramPath), admin);
  // The shared folder the setup chose is every user's, the administrator's too.
  EXPECT_EQ(GetSDPath(), "/srv/shared/");
  gIsAdministrator = false;
  EXPECT_EQ(GetSDPath(), "/srv/shared/");
}

TEST_F(CataloguePaths, StartFindsTheProgramAndUserFolders) {
  ResetVrnTypes();
  const std::string program = sandbox.Dir("opt/Vorlan");
  sandbox.Write("opt/Vorlan/Vrn", "");
  plat::SetProgramFolder(program);
  ASSERT_EQ(::chdir(sandbox.root().c_str()), 0);
  ctl().GetHDPath();
  EXPECT_EQ(gProgramPath, program);
  EXPECT_EQ(CurDir(), program);
  const std::string user = sandbox.root() + "home/Documents/Vorlan/";
  EXPECT_EQ(gUserDataPath, user);
  EXPECT_TRUE(fs::is_directory(user));
  EXPECT_EQ(gStartupLogPath, user);
  EXPECT_EQ(gExceptionLogFile, user + "Startup.Log");
  EXPECT_EQ(gProgramDriveFlag, 1);
  // An empty catalogue asks for the rebuild.
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  EXPECT_EQ(LogCount("Startup Path Changed to: " + program), 1);  // the current folder had no program file

  const std::string dev = sandbox.Dir("dev");
  setenv(kDeveloperFolderVariable, dev.c_str(), 1);
  ctl().GetHDPath();
  EXPECT_EQ(gProgramPath, dev);
  EXPECT_EQ(gUserDataPath, sandbox.root() + "home/Documents/dev/");
}

// ---- The program CD ------------------------------------------------------------------------


TEST_F(CataloguePaths, EditionFromTheMarkers) {
  const struct {
    std::vector<std::string> files;
    bool scan;
    TInt edition;
  } cases[] = {
      {{"win32/vrn.ex_"}, false, 8},
      {{}, true, 8},
      {{"Basic.CD"}, true, 8},  // no marker at all
      {{"win32/vrn.ex_"}, true, 0},
      {{"WIN32/VRN.EX_"}, true, 0},  // found without case
      {{"win32/setup2.ex_", "bible/bible.exe"}, true, 2},
      {{"winstall/setup2.ex_"}, true, 3},
      {{"winstall/setup2.ex_", "basic.cd"}, true, 4},
      {{"bible/bible.exe", "Basic.CD"}, true, 4},
      {{"winstall/setup1.ex_"}, true, 5},
      {{"bible/bible.exe"}, true, 7},
  };
  int n = 0;
  for (const auto& c : cases) {
    gCDPath = sandbox.Dir("cd" + std::to_string(++n) + "/vrn");
    for (const std::string& f : c.files) sandbox.Write("cd" + std::to_string(n) + "/vrn/" + f, "");
    ScanForCd(c.scan);
    EXPECT_EQ(GetCDRomType(), c.edition) << n;
  }
  gCDPath = sandbox.Dir("dated/vrn");
  EXPECT_EQ(GetCdRomDate(), "1980/01/01");
  SetDay(sandbox.Write("dated/vrn/winstall/setup2.ex_", ""), 2006, 6, 21);
  SetDay(sandbox.Write("dated/vrn/bible/bible.exe", ""), 1999, 1, 1);
  EXPECT_EQ(GetCdRomDate(), "2006/06/21");
  gCDPath.clear();
  EXPECT_EQ(GetCDRomType(), 8);
}

TEST_F(CataloguePaths, ScanFoldersComeFromTheMountList) {
  const std::string mounts = sandbox.Write("mounts",
                                           "proc /proc proc rw 0 0\n"
                                           "/dev/sda1 / ext4 rw 0 0\n"
                                           "sysfs /mnt/sys sysfs rw 0 0\n"
                                           "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                           "tmpfs /mnt/ram tmpfs rw 0 0\n");
  plat::SetMountsFile(mounts);
  EXPECT_EQ(CdScanFolders(), (std::vector<std::string>{"/vrn/", "/media/cdrom/vrn/", "/mnt/ram/vrn/"}));
  EXPECT_EQ(CdDriveRoot("/media/cdrom/vrn/"), "/media/cdrom/");
  EXPECT_EQ(CdDriveRoot("/home/x/"), "/");
}

class ProgramCd : public CataloguePaths {
 protected:
  std::string cd;
  void SetUp() override {
    CataloguePaths::SetUp();
    gCDPath.clear();
    cd = sandbox.Dir("media/cdrom/vrn");
    marker = sandbox.Write("media/cdrom/vrn/win32/vrn.ex_", "");
    SetDay(marker, 2006, 6, 21);
    // The mount table of this machine must play no part.
    gCdScanFoldersOverride = [this] { return scanFolders; };
    Add("KJV", 0, gProgramPath + "KJV");
  }
  std::string marker;
  std::vector<std::string> scanFolders;

  TInt AddCdModule() {
    gCDPath = cd;
    const TInt h = Add("CdNotes", 6, cd + "bible/Notes");
    gCDPath.clear();
    return h;
  }
  void StoreCd(const std::string& date, TInt edition) {
    ctl().SetCdRomPath(cd);
    ctl().SetCdDate(date);
    ctl().SetCdType(edition);
  }
};

TEST_F(ProgramCd, NoCdMakesCdModulesUnavailable) {
  const TInt h = AddCdModule();
  const TInt caps = Add("CapsCd", 6, "*");
  ctl().Strings[caps].ModulePath = "&CD\\bible/Caps";  // not resolved, still a CD path
  ScanForCd(false);
  ctl().Dirty = false;
  ctl().GetCdPath();
  EXPECT_EQ(gCDPath, "");
  EXPECT_EQ(ctl().Entries[h].ModuleHeader, 2);
  EXPECT_EQ(ctl().Entries[caps].ModuleHeader, 2);
  EXPECT_EQ(ctl().Entries[0].ModuleHeader, 1);
  EXPECT_TRUE(ctl().Dirty);
}

TEST_F(ProgramCd, ScanFindsANewCdAndAsksForARebuild) {
  ScanForCd(true);
  scanFolders = {sandbox.Dir("empty/vrn"), cd};
  ctl().GetCdPath();
  EXPECT_EQ(gCDPath, cd);
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  const std::vector<std::string> expected = {"begin 1 ", "status " + scanFolders[0], "status " + cd, "end 1"};
  std::vector<std::string> scan;
  for (const auto& e : hooks.progress.events)
    if (e.rfind("begin 1", 0) == 0 || e.rfind("status", 0) == 0 || e == "end 1") scan.push_back(e);
  ASSERT_GE(scan.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(scan.begin(), scan.begin() + 4), expected);
}

TEST_F(ProgramCd, TheKnownCdComesBack) {
  const TInt h = AddCdModule();
  ctl().Entries[h].ModuleHeader = 2;
  StoreCd("2006/06/21", 0);
  ScanForCd(true);
  ctl().Dirty = false;
  ctl().GetCdPath();
  EXPECT_EQ(gCDPath, cd);
  EXPECT_EQ(ctl().Entries[h].ModuleHeader, 1);
  EXPECT_EQ(ctl().GetCdRomPath(), cd);
  EXPECT_NE(ctl().GetPgm(), "Reconfigure");
  EXPECT_TRUE(ctl().Dirty);
}

TEST_F(ProgramCd, ANewMarkerDateOrEditionAsksForARebuild) {
  StoreCd("2006/06/20", 0);
  ScanForCd(true);
  ctl().GetCdPath();
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  ctl().SetPgm("");
  StoreCd("2006/06/21", 3);
  ctl().GetCdPath();
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
}

TEST_F(ProgramCd, AnOlderEditionIsReportedAndTheStartGoesOn) {
  const TInt h = AddCdModule();
  fs::remove(marker);
  sandbox.Write("media/cdrom/vrn/winstall/setup1.ex_", "");
  StoreCd("2006/06/21", 5);
  ScanForCd(true);
  ctl().GetCdPath();
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  const std::string& text = hooks.messages.shown[0].text;
  EXPECT_EQ(text.rfind("CD format too old to update reliably.", 0), 0u);
  EXPECT_NE(text.find("CDPath " + cd), std::string::npos);
  EXPECT_EQ(LogCount("CD format too old to update reliably."), 1);
  EXPECT_EQ(gCDPath, "");
  EXPECT_EQ(ctl().Entries[h].ModuleHeader, 2);
}

}  // namespace
