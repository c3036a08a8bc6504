// labels: integration catalogue
// The catalogue's start over a sandboxed program folder, user folder and program CD, across
// several starts of the program; and the developer tool reading the saved catalogue.
#include "support/catalogue_support.h"
#include "foundation/config/inifile.h"
#include "foundation/files/winsys_files.h"
#include "support/toolrun.h"

namespace fs = std::filesystem;

namespace {

using cattest::CatalogueTest;
using cattest::SetDay;


// Runs a program with its arguments (no shell) and answers its exit code, stdout in `out`.
int RunTool(const std::vector<std::string>& argv, const std::string& outFile, std::string& out) {
  const int code = vrntest::RunWithOutput(argv, outFile);
  out = vrntest::Sandbox::Read(outFile);
  return code;
}

class CatalogueStarts : public CatalogueTest {
 protected:
  std::string program, user, cd, marker;
  std::vector<std::string> scanFolders;

  void SetUp() override {
    CatalogueTest::SetUp();
    program = sandbox.Dir("opt/Vorlan");
    sandbox.Write("opt/Vorlan/Vrn", "");
    sandbox.Dir("opt/Vorlan/KJV");
    user = sandbox.Dir("home/Documents/Vorlan");
    TIniFile(user + "User.Ini").WriteString("Registry", "ScanForVrnCD", "1");
    cd = sandbox.Dir("media/cdrom/vrn");
    marker = sandbox.Write("media/cdrom/vrn/win32/vrn.ex_", "");
    SetDay(marker, 2006, 6, 21);
    plat::SetProgramFolder(program);
    gCdScanFoldersOverride = [this] { return scanFolders; };
    scanFolders = {cd};
    ASSERT_EQ(::chdir(program.c_str()), 0);
  }

  // One start of the program as far as the catalogue goes.
  void Start() {
    ResetBibleCtl();
    gProgramPath.clear();
    gUserDataPath.clear();
    gSharedPath.clear();
    gCDPath.clear();
    gSetupPath.clear();
    SetCommandLine({program + "Vrn"});
    InitialBibleCtl();
    ASSERT_NE(gBibleCtl, nullptr);
  }

  // What the start-up rebuild does when the catalogue asks for it, in short.
  void Rebuild() {
    ctl().InitialBibleCtl();
    Add("KJV", 0, gProgramPath + "KJV");
    Add("CdNotes", 6, gCDPath + "bible/Notes");
    ctl().SetCdRomPath(gCDPath);
    ctl().SetCdDate(GetCdRomDate());
    ctl().SetCdType(GetCDRomType());
    ctl().SetHardDiskPath(gProgramPath);
    ctl().SetUserHardDiskPath(gUserDataPath);
    ctl().SetSharedHardDiskPath(gSharedPath);
    ctl().SetPgm("Catalogue 1");
    ctl().SetSystemInfo("");
    ASSERT_TRUE(ctl().FileSave(gUserDataPath));
  }

  std::uint8_t Header(const std::string& name) {
    for (TInt h = 0; h < ctl().Count; ++h)
      if (ctl().Strings[h].ModuleAbr == name) return ctl().Entries[h].ModuleHeader;
    return 255;
  }
};

TEST_F(CatalogueStarts, AcrossStarts) {
  // First start: nothing there yet, so the catalogue asks to be rebuilt.
  Start();
  EXPECT_EQ(gProgramPath, program);
  EXPECT_EQ(gUserDataPath, user);
  EXPECT_EQ(gCDPath, cd);
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  EXPECT_TRUE(fs::exists(user + "Startup.Log"));
  EXPECT_NE(Read(user + "Startup.Log").find("ControlFile - No Bible Modules"), std::string::npos);
  Rebuild();

  // The developer tool prints the listing that was saved.
  const std::string tool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrntool").string();
  std::string out;
  ASSERT_EQ(RunTool({tool, "catalog", user}, sandbox.root() + "catalog.out", out), 0);
  TStringList saved;
  ASSERT_TRUE(LoadFromFile(saved, user + "Zuvur.Evu", false));
  std::string expected;
  for (const std::string& line : saved) expected += line + "\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(saved.size(), 10u);

  // Second start: the saved catalogue is used as it is.
  Start();
  EXPECT_EQ(ctl().GetPgm(), "Catalogue 1");
  EXPECT_EQ(Header("KJV"), 1);
  EXPECT_EQ(Header("CdNotes"), 1);
  EXPECT_EQ(gCDPath, cd);
  ASSERT_TRUE(ctl().FindActiveModule("CdNotes"));
  EXPECT_EQ(ctl().GetModulePath(), cd + "bible/Notes");

  // The CD is taken out: its modules stay in the catalogue, unavailable.
  fs::rename(cd + "win32", cd + "win32.away");
  scanFolders.clear();
  Start();
  EXPECT_EQ(gCDPath, "");
  EXPECT_EQ(Header("CdNotes"), 2);
  EXPECT_EQ(Header("KJV"), 1);
  EXPECT_EQ(ctl().GetPgm(), "Catalogue 1");
  EXPECT_FALSE(ctl().FindActiveModule("CdNotes"));

  // The same CD back: its modules are active again.
  fs::rename(cd + "win32.away", cd + "win32");
  Start();
  EXPECT_EQ(gCDPath, cd);
  EXPECT_EQ(Header("CdNotes"), 1);
  EXPECT_TRUE(ctl().FindActiveModule("CdNotes"));
  EXPECT_EQ(ctl().GetPgm(), "Catalogue 1");

  // A CD with a newer marker is another CD: the catalogue asks for a rebuild.
  SetDay(marker, 2007, 1, 15);
  Start();
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  EXPECT_EQ(Header("CdNotes"), 0);
  EXPECT_EQ(Header("KJV"), 0);
  // The request survives until the rebuild; inactive entries are not saved.
  Start();
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  EXPECT_EQ(Header("CdNotes"), 255);
  EXPECT_EQ(ctl().GetCdRomPath(), "");
}

TEST_F(CatalogueStarts, ToolReadsControlFiles) {
  const std::string tool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrntool").string();
  const std::string file = sandbox.Write("mods/Notes00/v03000",
                                         "ModuleAbr=Notes\r\nNoteType=ntTPC\r\nTopicBookType=1\r\nLanguage=FRE\r\n");
  std::string out;
  ASSERT_EQ(RunTool({tool, "notesctl", file}, sandbox.root() + "notes.out", out), 0);
  EXPECT_NE(out.find("ModuleAbr=Notes\n"), std::string::npos);
  EXPECT_NE(out.find("ModuleCode=Book\n"), std::string::npos);
  EXPECT_NE(out.find("Language=FRE\n"), std::string::npos);
  EXPECT_NE(out.find("FontTranslate=2\n"), std::string::npos);
  EXPECT_EQ(RunTool({tool, "notesctl", sandbox.root() + "none"}, sandbox.root() + "none.out", out), 1);
  EXPECT_EQ(RunTool({tool, "catalog", sandbox.root() + "empty"}, sandbox.root() + "empty.out", out), 1);
}

}  // namespace
