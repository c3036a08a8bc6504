// labels: unit compiler modtools
// Module status without its form: "Internet.Lst" lines against a small catalogue give the four
// lists with each row's download name and location, "Modules.Lst" is written at the
// power-user level, and the download link is shown only as an https URL on a listed host.
#include "compiler/maintenance/modulestatus_core.h"

#include <gtest/gtest.h>

#include "engine/catalogue/vocabulary.h"
#include "foundation/config/inifile.h"
#include "support/catalogue_support.h"

namespace {

class ModuleStatusTest : public cattest::CatalogueTest {
 protected:
  std::string program, user, outside;

  void SetUp() override {
    CatalogueTest::SetUp();
    program = sandbox.Dir("program");
    user = sandbox.Dir("user");
    outside = sandbox.Dir("cdrom");
    gProgramPath = program;
    gUserDataPath = user;
    gSharedPath = sandbox.Dir("shared");
  }

  // A compiled module with a date, in the given folder.
  void AddDated(const std::string& name, std::uint8_t code, const std::string& folder, const std::string& date,
                std::uint8_t db = 1) {
    Add(name, code, folder + name, db);
    Select(name);
    ctl().SetModuleDate(date);
    ctl().EndAccess();
  }

  static std::vector<std::string> Texts(const std::vector<TStatusRow>& rows) {
    std::vector<std::string> out;
    for (const TStatusRow& r : rows) out.push_back(r.Text);
    return out;
  }

  static bool AnyContains(const std::vector<TStatusRow>& rows, const std::string& part) {
    for (const TStatusRow& r : rows)
      if (r.Text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ModuleStatusTest, ListLinesGiveDownloadNamesAndTheLocationInForce) {
  const TStringList lines = {
      "Kjv 2006/03/01 \"King James\" \"1769 text\"",
      "",
      "\"Asv Asv1901\" 2006/03/01 \"American Standard\" \"\" \"https://www.vorlan.test/mirror/\"",
      "Web 2006/03/01 \"World English\" \"\"",
  };
  const std::vector<TListedModule> listed = ReadInternetList(lines, "https://default.test/files/");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].DownloadName, "Kjv");
  EXPECT_EQ(listed[0].Location, "https://default.test/files/");  // before any line gives one
  EXPECT_EQ(listed[0].Title, "King James");
  EXPECT_EQ(listed[0].Remark, "1769 text");
  EXPECT_EQ(listed[1].Abbreviation, "Asv");
  EXPECT_EQ(listed[1].Alias, "Asv1901");
  EXPECT_EQ(listed[1].DownloadName, "Asv1901");
  EXPECT_EQ(listed[1].Location, "https://www.vorlan.test/mirror/");
  EXPECT_EQ(listed[2].Location, "https://www.vorlan.test/mirror/");  // the previous line's
}

TEST_F(ModuleStatusTest, RowsGoToTheirListsByDateUserLevelAndExclusion) {
  AddDated("Older", 1, outside, "2005/01/01");
  AddDated("Same", 1, outside, "2006/03/01");
  AddDated("Newer", 1, outside, "2007/01/01");
  AddDated("Greek", 3, outside, "2007/01/01");  // excluded: never newer than the list
  AddDated("Latin", 1, outside, "2005/01/01");
  AddDated("Unlisted", 1, outside, "2001/01/01");   // compiled, outside our folders
  AddDated("Listed2", 1, outside, "2001/01/01");    // listed only through its alias pair
  AddDated("OnDisk", 1, program, "2001/01/01");     // in the program folder: never unused
  AddDated("TextOnly", 1, outside, "2001/01/01", 0);  // not compiled: never unused
  const TStringList lines = {
      "Older 2006/03/01 \"Older title\" \"r1\"",
      "Same 2006/03/01 \"Same title\" \"r2\"",
      "Newer 2006/03/01 \"Newer title\" \"r3\"",
      "Greek 2006/03/01 \"Lexicon\" \"r4\"",
      "\"Latin LatinPack\" 2006/03/01 \"Latin\" \"r5\"",
      "Brandnew 2006/03/01 \"A module not installed\" \"r6\"",
      "Listed2 2001/01/01 \"Listed two\" \"r7\"",
  };

  for (bool power : {false, true}) {
    SCOPED_TRACE(power ? "power user" : "ordinary user");
    const TModuleStatusLists s = BuildModuleStatus(lines, power, "https://www.vorlan.test/VorlanBible/files/");
    const auto& update = s.Pages[kModulesToUpdate];
    ASSERT_EQ(update.size(), 2u);
    EXPECT_TRUE(AnyContains(update, "Older - Older title <2005/01/01> r1 " + outside + "Older"));
    // Latin shows its abbreviation, so the listed alias is named before it.
    EXPECT_EQ(update[1].Text.rfind("<LatinPack> Latin - ", 0), 0u) << update[1].Text;
    EXPECT_EQ(s.Listed[static_cast<std::size_t>(update[1].Line)].DownloadName, "LatinPack");
    ASSERT_EQ(s.Pages[kNewModules].size(), 1u);
    EXPECT_EQ(s.Pages[kNewModules][0].Text, " Brandnew - A module not installed r6");
    EXPECT_EQ(s.Pages[kNewModules][0].Line, 5);
    EXPECT_FALSE(AnyContains(s.Pages[kModulesToUpdate], "Same"));
    EXPECT_FALSE(AnyContains(s.Pages[kNewModules], "Same"));
    if (power) {
      EXPECT_EQ(Texts(s.Pages[kInternetModulesToUpdate]).size(), 1u);
      EXPECT_TRUE(AnyContains(s.Pages[kInternetModulesToUpdate], "Newer - Newer title"));
      EXPECT_TRUE(s.InternetPageVisible);
      // Unlisted and not excluded: unused. Listed, excluded, on disk or not compiled: not.
      std::vector<std::string> unused = Texts(s.Pages[kUnusedBibleCtlModules]);
      EXPECT_EQ(unused, std::vector<std::string>{"Unlisted Unlisted title " + outside + "Unlisted"});
      EXPECT_TRUE(s.UnusedPageVisible);
    } else {
      // Both pages hidden below the power-user level; no candidates are collected.
      EXPECT_TRUE(s.Pages[kUnusedBibleCtlModules].empty());
      EXPECT_FALSE(s.InternetPageVisible);
      EXPECT_FALSE(s.UnusedPageVisible);
    }
  }
}

TEST_F(ModuleStatusTest, ExclusionTableIsSeventeenOfOursWithoutCase) {
  for (const char* name : {"Greek", "hebrew", "THEMES", "SysDct", "SysLib", "SysMrk"}) EXPECT_TRUE(ExcludeModule(name)) << name;
  for (const char* name : {"Kjv", "Greeks", ""}) EXPECT_FALSE(ExcludeModule(name)) << name;
}

TEST_F(ModuleStatusTest, LoadFormReadsTheProgramListAndWritesModulesListAtPowerUserLevel) {
  EXPECT_FALSE(ModStat::IsModuleListFile());
  EXPECT_TRUE(LoadModuleStatus().Listed.empty());  // no list: empty lists
  AddDated("Older", 1, outside, "2005/01/01");
  sandbox.Write("program/Internet.Lst", "Older 2006/03/01 \"T\" \"R\"\r\nBrandnew 2006/03/01 \"N\" \"\"\r\n");
  EXPECT_TRUE(ModStat::IsModuleListFile());

  gPowerUser = false;
  TModuleStatusLists s = LoadModuleStatus();
  EXPECT_EQ(s.Pages[kModulesToUpdate].size(), 1u);
  EXPECT_FALSE(Exists(user + "Modules.Lst"));

  gPowerUser = true;
  s = LoadModuleStatus();
  EXPECT_EQ(s.Listed[0].Location, "https://www.vorlan.test/VorlanBible/files/");
  EXPECT_EQ(Read(user + "Modules.Lst"), "*** ModulesToUpdate\r\n" + s.Pages[kModulesToUpdate][0].Text +
                                            "\r\n*** NewModules\r\n" + s.Pages[kNewModules][0].Text +
                                            "\r\n*** InternetModulesToUpdate\r\n*** UnusedBibleCtlModules\r\n");
  gPowerUser = false;
}

TEST_F(ModuleStatusTest, SettingsComeFromTheConfigureSection) {
  EXPECT_EQ(ModuleDownloadLocation(), "https://www.vorlan.test/VorlanBible/files/");
  EXPECT_EQ(ModuleDownloadHosts(), std::vector<std::string>{"www.vorlan.test"});
  TIniFile ini(user + "User.Ini");
  ASSERT_TRUE(ini.WriteString("Configure", "ModuleDownloadLocation", "https://mirror.test/m/"));
  ASSERT_TRUE(ini.WriteString("Configure", "ModuleDownloadHosts", "mirror.test  www.vorlan.test"));
  EXPECT_EQ(ModuleDownloadLocation(), "https://mirror.test/m/");
  EXPECT_EQ(ModuleDownloadHosts(), (std::vector<std::string>{"mirror.test", "www.vorlan.test"}));
}

TEST_F(ModuleStatusTest, DownloadLinkIsAnHttpsUrlOnAListedHostOrRefused) {
  const std::vector<std::string> hosts = {"www.vorlan.test"};
  struct Case {
    const char* location;
    const char* name;
    bool allowed;
  } cases[] = {
      {"https://www.vorlan.test/VorlanBible/files/", "Kjv", true},  // the default
      {"https://WWW.Vorlan.Test:443/VorlanBible/files/", "Kjv", true},
      {"http://www.vorlan.test/VorlanBible/files/", "Kjv", false},
      {"file:///usr/bin/", "Kjv", false},
      {"/home/user/", "Kjv", false},
      {"https://www.vorlan.test@evil.example/", "Kjv", false},
      {"https://evil.example/VorlanBible/files/", "Kjv", false},
      {"https://www.vorlan.test:8443/files/", "Kjv", false},
      {"https://www.vorlan.test/files/../../", "Kjv", false},
      {"https://www.vorlan.test/files/\n", "Kjv", false},
      {"https://www.vorlan.test/files/a b/", "Kjv", false},
      {"https://www.vorlan.test/files/%2e%2e/", "Kjv", false},
      {"https://www.vorlan.test", "Kjv", false},  // the name would join the host
      {"https://www.vorlan.test/files/", "sub/Kjv", false},  // an alias with "/"
  };
  for (const Case& c : cases) {
    TListedModule line;
    line.Location = c.location;
    line.DownloadName = c.name;
    const TDownloadLink link = ComposeDownloadLink(line, hosts);
    EXPECT_EQ(link.Allowed, c.allowed) << c.location << c.name;
  }
  TListedModule line;
  line.Location = "https://www.vorlan.test/VorlanBible/files/";
  line.DownloadName = "KJV";
  EXPECT_EQ(ComposeDownloadLink(line, hosts).Text, "https://www.vorlan.test/vorlanbible/files/kjv");
}

TEST_F(ModuleStatusTest, UpdateShowsTheLinkAsTextOrTheRefusalAndOpensNothing) {
  const TStringList lines = {"Brandnew 2006/03/01 \"N\" \"\"",
                             "Other 2006/03/01 \"O\" \"\" \"http://www.vorlan.test/files/\""};
  const TModuleStatusLists s = BuildModuleStatus(lines, false, ModuleDownloadLocation());
  ASSERT_EQ(s.Pages[kNewModules].size(), 2u);
  EXPECT_TRUE(ShowModuleUpdateLink(s, kNewModules, 0));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "https://www.vorlan.test/vorlanbible/files/brandnew");
  EXPECT_FALSE(ShowModuleUpdateLink(s, kNewModules, 1));
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[1].text, "Download location not allowed: <http://www.vorlan.test/files/other>");
  EXPECT_EQ(LogCount("Download location not allowed: <http://www.vorlan.test/files/other>"), 1);
  // The Internet page, a missing row: nothing.
  EXPECT_FALSE(ShowModuleUpdateLink(s, kInternetModulesToUpdate, 0));
  EXPECT_FALSE(ShowModuleUpdateLink(s, kNewModules, 5));
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_TRUE(hooks.mainWindow.posted.empty());
}

}  // namespace
