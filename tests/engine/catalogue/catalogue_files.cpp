// labels: unit catalogue
// The catalogue files: save order, the listing line, round trips, the repairs on loading, the
// pseudo-entries, and the commit of a save under injected failures and interrupted saves.
#include <regex>

#include "support/catalogue_support.h"
#include "foundation/system/screenchars.h"
#include "foundation/config/configur.h"
#include "foundation/files/winsys_files.h"

namespace fs = std::filesystem;

namespace {

using cattest::CatalogueTest;

TStringList Lines(const std::string& path) {
  TStringList lines;
  LoadFromFile(lines, path, false);
  return lines;
}

class CatalogueFiles : public CatalogueTest {
 protected:
  std::string folder;

  void SetUp() override {
    CatalogueTest::SetUp();
    gProgramPath = sandbox.Dir("program");
    gUserDataPath = folder = sandbox.Dir("user");
    TakeDamagedFileNotices();  // none of another test's
  }

  // A catalogue that passes the load checks: a Bible version at pointer 0.
  void Minimal() { Add("KJV", 0, gProgramPath + "KJV"); }

  void Reload() {
    delete gBibleCtl;
    gBibleCtl = new TBibleCtl;
    ctl().FileLoad(folder);
  }

  std::vector<std::string> Abbreviations() {
    std::vector<std::string> names;
    for (TInt h = 0; h < ctl().Count; ++h) names.push_back(ctl().Strings[h].ModuleAbr);
    return names;
  }

  bool AnyNewFile() {
    for (const char* n : {"Bible.Ctl.new", "Bible.Ext.new", "Zuvur.Evu.new"})
      if (fs::exists(fs::symlink_status(folder + n))) return true;
    return false;
  }
};

TEST_F(CatalogueFiles, SaveOrderGroupsByKindAndLoadsBackInIt) {
  const struct {
    const char* name;
    std::uint8_t code;
    std::uint8_t header;
  } modules[] = {
      {"Tsk", 7, 1},   {"NIV", 0, 2},    {"Strongs", 2, 1}, {"_Mine", 5, 1}, {"Abook", 8, 1},
      {"2Topic", 5, 1}, {"KJV", 0, 1},   {"Greek", 2, 1},   {"Topics", 5, 1}, {"Notes", 6, 1},
      {"Apoc", 11, 1},  {"Gone", 0, 0},
  };
  for (const auto& m : modules) {
    const TInt h = Add(m.name, m.code, gProgramPath + m.name);
    ctl().Entries[h].ModuleHeader = m.header;
  }
  ctl().SetCdRomPath("/media/cd/vrn/");
  ASSERT_TRUE(ctl().FileSave(folder));
  EXPECT_FALSE(ctl().Dirty);
  const std::vector<std::string> order = {"&CD",   "Apoc",    "KJV",   "Topics", "2Topic", "_Mine",
                                          "Abook", "Greek",   "Strongs", "Notes", "Tsk",    "NIV"};
  const TStringList listing = Lines(folder + "Zuvur.Evu");
  ASSERT_EQ(listing.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_NE(listing[i].find(" " + order[i] + " "), std::string::npos) << i << ": " << listing[i];
  EXPECT_EQ(Lines(folder + "Bible.Ext").size(), 9 * order.size());
  EXPECT_EQ(fs::file_size(folder + "Bible.Ctl"), 38 * order.size());

  Reload();
  EXPECT_EQ(Abbreviations(), order);
  Select("Abook");
  EXPECT_EQ(ctl().GetModuleCode(), 8);
  EXPECT_EQ(ctl().GetModuleTitle(), "Abook title");
  EXPECT_EQ(ctl().Strings[ctl().GetModuleHandle()].ModulePath, "&hd\\Abook");
  EXPECT_EQ(ctl().Entries[11].ModuleHeader, 2);
  EXPECT_EQ(ctl().GetCdRomPath(), "/media/cd/vrn/");
  EXPECT_FALSE(ctl().GetPgm() == "Reconfigure");
  EXPECT_EQ(Lines(folder + "Zuvur.Evu"), listing);
}

TEST_F(CatalogueFiles, ListingLineAndEmptyFields) {
  const TInt h = Add("KJV", 0, "*");
  ctl().SetModuleHandle(h);
  ctl().SetModuleTitle("");
  ctl().SetModuleLanguageCode(0);
  ctl().SetModuleRadix(50);
  ctl().SetModuleFontStyle(3);
  ctl().SetModuleFontCharSet(161);
  ctl().SetModuleDate("2006/06/21");
  ctl().SetModuleAssociatedBibleVersion("KJV");
  ctl().SetModuleCategories("012 100");
  ASSERT_TRUE(ctl().FileSave(folder));
  const TStringList listing = Lines(folder + "Zuvur.Evu");
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0],
            "&& Bible KJV English English Text 0 \"*\" \"*\" \"*\" * BI Greek \"*\" 50 0 \"*\" 0 0 0 "
            "\"2006/06/21\" \"KJV\" 0 \"*\" \"012 100\"");
  const TStringList ext = Lines(folder + "Bible.Ext");
  EXPECT_EQ(ext, (TStringList{"KJV", "*", "", "", "", "*", "KJV", "", "012 100"}));
  // The listing of a stored record, without a catalogue, is the same line.
  std::vector<TBibleControlEntry> entries;
  std::vector<TBibleControlV> strings;
  ASSERT_TRUE(ReadCatalogueFiles(folder, entries, strings));
  std::string line;
  FileSaveBibleControlEntry(entries[0], strings[0], line);
  EXPECT_EQ(line, listing[0]);
}

TEST_F(CatalogueFiles, SeventeenLineBibleExtAsksForARebuild) {
  fs::copy_file(std::string(VRN_TEST_DATA_DIR) + "/catalogue/bible17.ext", folder + "Bible.Ext");
  sandbox.Write("user/Bible.Ctl", std::string(76, '\0'));
  ctl().FileLoad(folder);
  EXPECT_EQ(LogCount("Bible.Ext Corrupted"), 1);
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  // The damaged pair is in the trash byte for byte, and the start is to say so once.
  const std::string trash = sandbox.root() + "home/.local/share/Trash/files/";
  EXPECT_EQ(Read(trash + "Bible.Ext"), Read(std::string(VRN_TEST_DATA_DIR) + "/catalogue/bible17.ext"));
  EXPECT_EQ(Read(trash + "Bible.Ctl"), std::string(76, '\0'));
  const std::vector<TDamagedFileNotice> notices = TakeDamagedFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, TDamagedFileKind::Catalogue);
  EXPECT_EQ(notices[0].file, folder + "Bible.Ext");
  EXPECT_EQ(notices[0].where, TSetAside::Trash);
  // The catalogue in place now is a consistent one that asks for the rebuild.
  Reload();
  EXPECT_EQ(LogCount("Bible.Ext Corrupted"), 1);
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  EXPECT_TRUE(TakeDamagedFileNotices().empty());
}

TEST_F(CatalogueFiles, WithoutATrashADamagedPairIsRenamedAndNoEarlierOneReplaced) {
  // No trash can be made (a file where its folder goes): the pair is renamed in its folder to
  // names an earlier damage did not take.
  sandbox.Write("home/.local/share/Trash", "not a folder");
  sandbox.Write("user/Bible.Ctl.bad", "earlier damage");
  Minimal();
  ASSERT_TRUE(ctl().FileSave(folder));
  const std::string ext = Read(folder + "Bible.Ext");
  sandbox.Write("user/Bible.Ctl", std::string(37, '\x01'));
  Reload();
  EXPECT_EQ(Read(folder + "Bible.Ctl.bad"), "earlier damage");
  EXPECT_EQ(Read(folder + "Bible.Ctl.bad2"), std::string(37, '\x01'));
  EXPECT_EQ(Read(folder + "Bible.Ext.bad"), ext);
  const std::vector<TDamagedFileNotice> notices = TakeDamagedFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].file, folder + "Bible.Ctl");
  EXPECT_EQ(notices[0].where, TSetAside::Renamed);
  EXPECT_EQ(notices[0].keptAt, folder + "Bible.Ctl.bad2");
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
}

TEST_F(CatalogueFiles, BibleCtlOfTheWrongSizeTakesTheSamePath) {
  Minimal();
  ASSERT_TRUE(ctl().FileSave(folder));
  sandbox.Write("user/Bible.Ctl", std::string(37, '\x01'));
  Reload();
  // The log names the file at fault.
  EXPECT_EQ(LogCount("Bible.Ctl Corrupted"), 1);
  EXPECT_EQ(LogCount("Bible.Ext Corrupted"), 0);
  EXPECT_FALSE(ctl().FindModule("KJV"));
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
}

TEST_F(CatalogueFiles, LoadDropsInvalidEntries) {
  gSharedPath = sandbox.Dir("shared");
  sandbox.Dir("program/KJV");
  Minimal();
  ctl().SetModuleHandle(0);
  ctl().SetModuleDBCode(1);
  Add("Gone", 0, gProgramPath + "Gone", 1);         // compiled, its folder removed
  Add("Far", 0, gSharedPath + "Far", 1);            // shared folder: kept though missing
  Add("Undef", 0, gProgramPath + "Undef");
  const TInt bad = Add("Bad", 0, "*");
  const TInt up = Add("Up", 0, "*");
  const TInt abs = Add("Abs", 0, "/opt/modules/abs");  // absolute paths stay allowed
  ctl().Strings[bad].ModuleAbr = "B d";             // only through a damaged file
  ctl().Strings[up].ModulePath = "&ud\\..\\..\\etc";  // leaves its place
  ctl().SetModuleHandle(3);
  ctl().SetModuleCode(kModuleCodeUndefined);
  ctl().EndAccess();
  ASSERT_TRUE(ctl().FileSave(folder));
  Reload();
  EXPECT_TRUE(ctl().FindModule("KJV"));
  EXPECT_FALSE(ctl().FindModule("Gone"));
  EXPECT_TRUE(ctl().FindModule("Far"));
  EXPECT_FALSE(ctl().FindModule("Undef"));
  EXPECT_FALSE(ctl().FindModule("B_d"));
  EXPECT_FALSE(ctl().FindModule("Up"));
  ASSERT_TRUE(ctl().FindModule("Abs"));
  EXPECT_EQ(ctl().GetModulePath(), "/opt/modules/abs");
  EXPECT_NE(ctl().GetPgm(), "Reconfigure");
  (void)abs;
}

TEST_F(CatalogueFiles, ALineBreakInAStringLeavesTheEntryOut) {
  Minimal();
  const TInt h = Add("Broken", 6, gProgramPath + "Broken");
  Add("After", 6, gProgramPath + "After");
  ctl().SetModuleHandle(h);
  ctl().SetModuleTitle("two\r\nlines");
  ASSERT_TRUE(ctl().FileSave(folder));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Damaged Module: Broken &hd\\Broken");
  EXPECT_EQ(Lines(folder + "Zuvur.Evu").size(), 2u);
  Reload();
  EXPECT_EQ(Abbreviations(), (std::vector<std::string>{"KJV", "After"}));
  Select("After");
  EXPECT_EQ(ctl().GetModuleTitle(), "After title");
}

TEST_F(CatalogueFiles, ControlFileChecks) {
  EXPECT_FALSE(ctl().GetControlFileExists());
  EXPECT_EQ(LogCount("ControlFile - No Bible Modules"), 1);
  const TInt h = Add("KJV", 0);
  ctl().Strings[h].ModulePath = "";
  EXPECT_FALSE(ctl().GetControlFileExists());
  EXPECT_EQ(LogCount("ControlFile - No Path for Bible Module"), 1);
  ctl().Strings[h].ModulePath = "*";
  EXPECT_TRUE(ctl().GetControlFileExists());
  ctl().SetPgm("Reconfigure");
  EXPECT_FALSE(ctl().GetControlFileExists());
  EXPECT_EQ(LogCount("ControlFile - Reconfigure"), 1);
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

TEST_F(CatalogueFiles, DeleteControlFileDeactivatesLocalModules) {
  gSharedPath = sandbox.Dir("shared");
  gCDPath = sandbox.Dir("cd/vrn");
  Add("Hd", 0, gProgramPath + "Hd");
  Add("Ud", 0, gUserDataPath + "Ud");
  Add("Cd", 0, gCDPath + "Cd");
  Add("Sd", 0, gSharedPath + "Sd");
  Add("Far", 0, "/opt/far");
  const TInt none = Add("None", 0);
  ctl().Strings[none].ModulePath = "";
  ctl().SetHardDiskPath(gProgramPath);
  ctl().DeleteControlFile();
  for (const char* gone : {"Hd", "Ud", "Cd", "None"}) EXPECT_FALSE(ctl().FindModule(gone)) << gone;
  for (const char* kept : {"Sd", "Far", "&HD"}) EXPECT_TRUE(ctl().FindModule(kept)) << kept;
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  // Saved at once: the user data folder is not the program folder.
  EXPECT_NE(Read(folder + "Zuvur.Evu").find("\"Reconfigure\""), std::string::npos);
}

TEST_F(CatalogueFiles, PseudoEntries) {
  EXPECT_EQ(ctl().GetCdRomPath(), "");
  EXPECT_EQ(ctl().GetCDDate(), "0000/00/00");
  EXPECT_EQ(ctl().GetPgm(), "");
  EXPECT_EQ(ctl().GetCdType(), 8);  // created from the CD found: none
  ASSERT_TRUE(ctl().FindModule("&CDTYPE"));
  EXPECT_EQ(ctl().GetModuleTitle(), "NoCD");
  EXPECT_EQ(ctl().GetModuleCode(), kModuleCodeControl);
  EXPECT_EQ(ctl().GetModuleNoteType(), ntUnassigned);
  ctl().SetModuleTitle("Mystery");
  EXPECT_EQ(ctl().GetCdType(), 3);
  ctl().SetCdType(4);
  EXPECT_EQ(ctl().GetCdType(), 4);
  const TInt kjv = Add("KJV", 0);
  ctl().SetModuleHandle(kjv);
  ctl().SetCdDate("2006/06/21");
  ctl().SetPgm("Reconfigure");
  ctl().SetHardDiskPath(gProgramPath);
  ctl().SetUserHardDiskPath(gUserDataPath);
  ctl().SetSharedHardDiskPath("/srv/vrn/");
  EXPECT_EQ(ctl().GetModuleHandle(), kjv);  // the setters keep the caller's entry
  EXPECT_EQ(ctl().GetCDDate(), "2006/06/21");
  EXPECT_EQ(ctl().GetPgm(), "Reconfigure");
  for (const char* name : {"&HD", "&UD", "&SD", "&CDDATE", "&&PGM"}) {
    ASSERT_TRUE(ctl().FindModule(name)) << name;
    EXPECT_TRUE(IsInstallationModule(ctl().GetModuleAbr()));
  }
  EXPECT_EQ(ctl().GetModuleTitle(), "Reconfigure");
}

struct FixedScreen final : plat::ScreenFacts {
  int WorkAreaWidth() const override { return 800; }
  int WorkAreaHeight() const override { return 570; }
  plat::WindowFrame MainWindowFrame() const override { return {10, 20, 720, 513}; }
};

TEST_F(CatalogueFiles, SystemInfoNamesTheSystemAndTheScreen) {
  FixedScreen screen;
  plat::screenFacts() = &screen;
  std::string text;
  GetScreenCharacteristicsValues(75, text);
  EXPECT_EQ(text, "800 x 570 (T=10, L=20, W=720, H=513, FS=100%)");
  GetScreenCharacteristicsValues(90, text);
  EXPECT_EQ(text, "800 x 570 (T=10, L=20, W=720, H=513, FS=120%)");
  const std::string info = ctl().GetSystemInfo();
  EXPECT_TRUE(std::regex_match(info, std::regex(R"(\S+ Version \(2\) \d+\.\d+; 800 x 570 \(T=10, L=20, W=720, H=513, FS=100%\))")))
      << info;
  ctl().SetSystemInfo("given");
  ASSERT_TRUE(ctl().FindModule("&SYSTEM"));
  EXPECT_EQ(ctl().GetModuleTitle(), "given");
}

TEST_F(CatalogueFiles, ZuvurEvuLogAppendsTheListing) {
  ResetBibleCtl();
  ZuvurEvuLog("before the catalogue");
  EXPECT_EQ(LogCount("before the catalogue"), 0);
  gBibleCtl = new TBibleCtl;
  Minimal();
  ZuvurEvuLog("Zuvur.Evu After Install or Reset");  // saves first: the catalogue is dirty
  EXPECT_FALSE(ctl().Dirty);
  ASSERT_GE(gStartupLogList.size(), 2u);
  EXPECT_EQ(gStartupLogList[gStartupLogList.size() - 2], "Zuvur.Evu After Install or Reset");
  EXPECT_EQ(gStartupLogList.back(), Lines(folder + "Zuvur.Evu").back());
}

TEST_F(CatalogueFiles, InstallSourceGetsThePlaceholderOnly) {
  const std::string source = sandbox.Dir("install source");
  sandbox.Write("install source/common.801", "archive");
  // "?" stands for a blank; the quotes keep the folder one token.
  std::string parameter = "\"" + source.substr(0, source.size() - 1) + "\"";
  std::replace(parameter.begin(), parameter.end(), ' ', '?');
  SetCommandLine({"Vrn", parameter});
  InitialBibleCtl();
  EXPECT_EQ(gSetupPath, source);
  EXPECT_EQ(CurDir(), source);
  EXPECT_EQ(ctl().Count, 1);
  ctl().SetModuleHandle(0);
  EXPECT_EQ(ctl().GetModuleAbr(), "_DUMMY_");
  EXPECT_TRUE(ctl().AbbreviationList.empty());
  EXPECT_TRUE(gProgramPath.empty() && gUserDataPath.empty() && gSharedPath.empty() && gCDPath.empty());
  ASSERT_GE(hooks.progress.events.size(), 2u);
  EXPECT_EQ(hooks.progress.events.front(), "begin 20 InitialBibleCtl");
  EXPECT_EQ(hooks.progress.events.back(), "end 20");
}

// ---- The commit of a save ----------------------------------------------------------------

class CatalogueCommit : public CatalogueFiles {
 protected:
  // Catalogue A (KJV) is on disk; the one in memory is B (KJV, NIV), not yet saved.
  void SetUp() override {
    CatalogueFiles::SetUp();
    Minimal();
    ASSERT_TRUE(ctl().FileSave(folder));
    Add("NIV", 0, gProgramPath + "NIV");
  }

  // The three files of B, made in another folder.
  std::string SavedB() {
    const std::string other = sandbox.Dir("b");
    ctl().Dirty = true;
    EXPECT_TRUE(ctl().FileSave(other));
    ctl().Dirty = true;
    return other;
  }

  void ExpectLoads(const std::vector<std::string>& names) {
    Reload();
    EXPECT_EQ(Abbreviations(), names);
    EXPECT_FALSE(AnyNewFile());
    EXPECT_EQ(LogCount("Bible.Ext Corrupted"), 0);
    EXPECT_EQ(Lines(folder + "Zuvur.Evu").size(), names.size());
  }
};

TEST_F(CatalogueCommit, AFailedStepKeepsTheCatalogueDirtyAndTheFilesConsistent) {
  const struct {
    const char* step;
    std::vector<std::string> loads;
  } cases[] = {
      {"Bible.Ctl.new", {"KJV"}},     {"Bible.Ext.new", {"KJV"}}, {"Zuvur.Evu.new", {"KJV"}},
      {"Bible.Ctl", {"KJV"}},         {"Bible.Ext", {"KJV", "NIV"}}, {"Zuvur.Evu", {"KJV", "NIV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ctl().Dirty = true;
    gCatalogueSaveFault = [&](const std::string& step) { return step == c.step; };
    EXPECT_FALSE(ctl().FileSave(folder));
    EXPECT_TRUE(ctl().Dirty);
    gCatalogueSaveFault = nullptr;
    // A fresh catalogue sees a whole pair, the old one or the new one.
    TBibleCtl* const kept = gBibleCtl;
    gBibleCtl = new TBibleCtl;
    ExpectLoads(c.loads);
    delete gBibleCtl;
    gBibleCtl = kept;
    // The next save of the kept catalogue goes through and puts the old one back in step.
    EXPECT_TRUE(ctl().FileSave(folder));
    EXPECT_FALSE(ctl().Dirty);
    TBibleCtl* const restored = gBibleCtl;
    gBibleCtl = new TBibleCtl;
    ExpectLoads({"KJV", "NIV"});
    delete gBibleCtl;
    gBibleCtl = restored;
    // Back to A on disk for the next case.
    ctl().SetModuleHandle(1);
    std::string line;
    ctl().DeleteEntry(1, line);
    ASSERT_TRUE(ctl().FileSave(folder));
    Add("NIV", 0, gProgramPath + "NIV");
  }
}

TEST_F(CatalogueCommit, InterruptedSavesAreSettledOnTheNextLoad) {
  const std::string aCtl = Read(folder + "Bible.Ctl"), aExt = Read(folder + "Bible.Ext"),
                    aZuvur = Read(folder + "Zuvur.Evu");
  const std::string b = SavedB();
  const struct {
    const char* name;
    bool ctlNew, extNew, zuvurNew;  // left behind
    bool ctlIsB, extIsB;            // already in place
    std::vector<std::string> loads;
  } cases[] = {
      {"while writing Bible.Ctl.new", true, false, false, false, false, {"KJV"}},
      {"while writing Bible.Ext.new", true, true, false, false, false, {"KJV"}},
      {"all written, none renamed", true, true, true, false, false, {"KJV"}},
      {"Bible.Ctl renamed", false, true, true, true, false, {"KJV", "NIV"}},
      {"Bible.Ext renamed too", false, false, true, true, true, {"KJV", "NIV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox.Write("user/Bible.Ctl", c.ctlIsB ? Read(b + "Bible.Ctl") : aCtl);
    sandbox.Write("user/Bible.Ext", c.extIsB ? Read(b + "Bible.Ext") : aExt);
    sandbox.Write("user/Zuvur.Evu", aZuvur);
    if (c.ctlNew) sandbox.Write("user/Bible.Ctl.new", Read(b + "Bible.Ctl").substr(0, c.extNew ? 76 : 20));
    if (c.extNew) sandbox.Write("user/Bible.Ext.new", Read(b + "Bible.Ext"));
    if (c.zuvurNew) sandbox.Write("user/Zuvur.Evu.new", Read(b + "Zuvur.Evu"));
    TBibleCtl* const kept = gBibleCtl;
    gBibleCtl = new TBibleCtl;
    ExpectLoads(c.loads);
    delete gBibleCtl;
    gBibleCtl = kept;
  }
}

TEST_F(CatalogueCommit, NoWriteFollowsAPlantedLink) {
  const std::string victim = sandbox.Write("victim.txt", "keep me");
  fs::create_symlink(victim, folder + "Bible.Ctl.new");
  fs::create_symlink(victim, folder + "Zuvur.Evu.new");
  ASSERT_TRUE(ctl().FileSave(folder));
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_FALSE(AnyNewFile());
  // Without Bible.Ctl.new a link left as a new file is dropped, not put in place.
  fs::create_symlink(victim, folder + "Bible.Ext.new");
  ExpectLoads({"KJV", "NIV"});
  EXPECT_FALSE(fs::is_symlink(folder + "Bible.Ext"));
  EXPECT_EQ(Read(victim), "keep me");
}

}  // namespace
