// labels: unit cdtools
// CD summary: the whole Summary.Txt of a small master (a batch beside an empty folder, error
// counts 0, 5, 20 and 30, a user module of compiler 1020000, headers of formats 6 and 7, a
// redundant Index.Dat, a dropped file, one and two unaccounted folders), the two formatting
// routines, and a read-only master: the report written and each refused removal logged.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/maintenance/cdsummary.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/migrate.h"
#include "setup/cd/cdtools_support.h"
#include "support/oldheaderwriter.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

struct Mod {
  std::string folder, abr, title, author;
  std::uint8_t code = 0;
  std::int32_t errors = 0, tools = 0;
  std::string date;
  bool large = false, medium = false, strongs = false, caseSensitive = false, smart = false, windows = true;
  std::string hot5;
};

TDBControl Header(const Mod& m) {
  TDBControl h;
  TVersionStd& v = h.VersionStd;
  v.VersionID = 8;
  v.ModuleCode = m.code;
  v.ErrorCount = m.errors;
  v.CompileToolsVersion = m.tools;
  v.LargeDataBase = m.large;
  v.HugeDataBase = m.medium;
  v.StrongsNumbers = m.strongs;
  v.StrongsBase = m.strongs ? 1000 : 2147483647;
  v.CaseSensitive = m.caseSensitive;
  v.SmartScrolling = m.smart;
  v.WindowsCharSet = m.windows;
  v.LanguageCode = m.code == 2 ? 3 : 0;  // the Greek module is French, for the language line
  v.CompileDate[0] = static_cast<std::uint8_t>(m.date.size());
  std::memcpy(v.CompileDate + 1, m.date.data(), m.date.size());
  if (!m.hot5.empty()) h.SetHotTokens(5, m.hot5);
  h.VersionExt.ModuleShortTitle = m.abr;
  h.VersionExt.ModuleTitle = m.title;
  h.VersionExt.Author = m.author;
  h.VersionExt.CopyrightHolder = "Public Domain";
  return h;
}

void Save(const Mod& m) {
  fs::create_directories(m.folder);
  TDBControl h = Header(m);
  ASSERT_TRUE(h.VersionSave(m.folder)) << m.folder;
}

std::time_t Noon(int y, int mo, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = 12;
  return std::mktime(&t);
}

class CdSummaryTest : public cdtest::CdToolsTest {
 protected:
  TSystemTools tools;
  std::string src, dst;
  void SetUp() override {
    CdToolsTest::SetUp();
    gSystemTools = &tools;
    src = sandbox.Dir("master");
    dst = sandbox.Dir("report");
  }
  void TearDown() override {
    SysLogClose();
    gSystemTools = nullptr;
    CdToolsTest::TearDown();
  }
  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }

  // The master of the golden report.
  void MakeMaster() {
    const std::string eng = src + "BibleENG/", ger = src + "BibleGER/";
    MakeFile(eng + "_KJV.Bat", "rem");
    fs::create_directories(eng + "KJV");
    MakeFile(eng + "_ASV.Bat", "rem");
    Save({eng + "ASV/", "ASV", "American Standard", "A. Author", 0, 0, 7010000, "20060621", false, false, false,
          false, false, true, "\xDF\xFF"});
    MakeFile(eng + "ASV/Text.Dat", std::string(100, 't'));
    MakeFile(eng + "ASV/Xref.Dat", std::string(10, 'x'));
    MakeFile(eng + "ASV/Index.Dat", "redundant");
    Save({eng + "WEB/", "Web", "World English", "W. Author", 0, 5, 0, "20050101", true, false, false, true, true,
          false});
    MakeFile(eng + "WEB/Text.Dat", std::string(90, 't'));
    MakeFile(eng + "WEB/Xref.Dat", std::string(20, 'x'));
    Save({eng + "greek/", "Greek", "Greek Lexicon", "G. Author", 2, 30, 0, "20040101", false, true, true});
    MakeFile(eng + "Nts.Map", std::string(16, '\0'));
    Save({eng + "Nts/", "Nts", "Study Notes", "User Generated Module", 6, 20, 1020000, "20030101", false, true});
    Save({eng + "UGM/", "Mine", "My Own Bible", "User Generated Module", 0, 0, 1020000, "20020101"});
    MakeFile(eng + "UGM/Text.Dat", "t");
    for (int format : {6, 7}) {
      const std::string folder = eng + "Old" + std::to_string(format) + "/";
      const Mod m{folder, "Old" + std::to_string(format), "Old Format " + std::to_string(format), "O. Author", 0, 0,
                  0, "19990101"};
      fs::create_directories(folder);
      TDBControl h = Header(m);
      h.VersionStd.NumberOfBooks = 66;  // an older record always holds the versification
      h.VersionStd.NumberOfChapters = 1189;
      h.VersionStd.NumberOfVerses = 31102;
      vrntest::OldHeaderOptions o;
      o.format = format;
      vrntest::WriteOldModule("", folder, h, o);
      MakeFile(folder + "Text.Dat", std::string(format, 'o'), Noon(2001, 2, format));
    }
    MakeFile(eng + "readme.txt", "dropped");
    MakeFile(eng + "bible.dct", "kept quiet");
    MakeFile(eng + "Lonely/stray.txt", "unaccounted, alone");
    Save({ger + "GER1/", "LUT", "Luther", "M. Luther", 0, 0, 0, "20000101"});
    MakeFile(ger + "GER1/Text.Dat", "luther text");
    MakeFile(ger + "Extra1/a.txt", "a");
    MakeFile(ger + "Extra2/b.txt", "b");
    MakeFile(src + "BibleLnd/story.txt", "not a module folder");
    MakeFile(src + "Other/x.txt", "not a Bible folder");
  }
};

// The report of MakeMaster's tree, line by line.
std::vector<std::string> Golden(const std::string& src) {
  const std::string eng = src + "BibleENG/", ger = src + "BibleGER/";
  auto block = [](const std::string& folder, const std::string& title, const std::string& abr,
                  const std::string& code, const std::string& author, const std::string& copyright,
                  const std::string& language, const std::string& quality, const std::string& charset,
                  const std::string& database) {
    return std::vector<std::string>{"  " + folder,
                                    "    Module Name         " + title,
                                    "    Module Abreviation  " + abr,
                                    "    Module Code         " + code,
                                    "    Module Author       " + author,
                                    "    Module Copyrightholder - " + copyright,
                                    "    Module Language     " + language,
                                    "    Module CodePage     English",
                                    "    Module Quality      " + quality,
                                    "    Module Charset      " + charset,
                                    "    " + database};
  };
  std::vector<std::string> out = {"Contents of directory " + eng, " "};
  auto add = [&out](const std::vector<std::string>& lines) { out.insert(out.end(), lines.begin(), lines.end()); };
  add(block(eng + "ASV/", "American Standard", "ASV", "Bible", "A. Author", "Public Domain", "English",
            "Excellent Errors = 0", "WINDOWS ANSI", "Module DateBase     Compact"));
  add({"    Module Compile Date 2006/06/21", "    Compile Tools Version 7.01.00.00",
       "*** ERROR *** " + eng + "ASV/  Damaged ANSI File, Recompile", " ",
       "*** ERROR *** " + eng + "ASV/  Redundant Index.Dat File", " ", " "});
  add(block(eng + "greek/", "Greek Lexicon", "Greek", "Greek", "G. Author", "Public Domain", "French",
            "***Awful*** Errors = 30", "WINDOWS ANSI", "Module DataBase     Medium"));
  add({"    Module Compile Date 2004/01/01", " "});
  add(block(eng + "UGM/", "My Own Bible", "Mine", "Bible", "User Generated Module", "Public Domain", "English",
            "Unknown Errors = 0", "WINDOWS ANSI", "Module DateBase     Compact"));
  add({"    Module Compile Date 2002/01/01", "    Compile Tools Version 10.20.00.00", " "});
  add(block(eng + "Nts/", "Study Notes", "Nts", "Notes", "User Generated Module", "Public Domain", "English",
            "***Poor*** Errors = 20", "WINDOWS ANSI", "Module DataBase     Medium (Obsolete)"));
  add({"    Module Compile Date 2003/01/01", "    Compile Tools Version 10.20.00.00",
       "*** ERROR *** " + eng + "Nts/  Missing Index.Dat File", " ", " "});
  for (int format : {6, 7}) {
    const std::string n = std::to_string(format);
    out.push_back("****Version " + n + " Module");
    add(block(eng + "Old" + n + "/", "Old Format " + n, "Old" + n, "Bible", "Unknown", "Unknown", "English",
              "Excellent Errors = 0", "WINDOWS ANSI", "Module DateBase     Compact"));
    add({"    Module Compile Date 2001/02/0" + n, " "});
  }
  add(block(eng + "WEB/", "World English", "Web", "Bible", "W. Author", "Public Domain", "English",
            "Good Errors = 5", "DOS ASCII", "Module DateBase     Large"));
  add({"    Module is Case Sensitive", "    Module uses Smart Scrolling", "    Module Compile Date 2005/01/01",
       "*** ERROR *** " + eng + "WEB/  Identical Files", " ", " "});
  // Only one folder (Lonely) is unaccounted for in BibleENG: no list. BibleGER has two.
  add({"Contents of directory " + ger, " "});
  add(block(ger + "GER1/", "Luther", "LUT", "Bible", "M. Luther", "Public Domain", "English", "Excellent Errors = 0",
            "WINDOWS ANSI", "Module DateBase     Compact"));
  add({"    Module Compile Date 2000/01/01", " ", "  Unaccounted for Directories", "", "  " + ger + "Extra1/",
       "  " + ger + "Extra2/", "", "", "Modules Sorted by Compile Date", "", "2000/01/01 LUT Luther",
       "2001/02/06 Old6 Old Format 6", "2001/02/07 Old7 Old Format 7", "2002/01/01 Mine My Own Bible",
       "2003/01/01 Nts Study Notes", "2004/01/01 Greek Greek Lexicon", "2005/01/01 Web World English",
       "2006/06/21 ASV American Standard"});
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

TEST_F(CdSummaryTest, TheWholeReportOfASmallMaster) {
  MakeMaster();
  const std::string eng = src + "BibleENG/";
  ASSERT_TRUE(cdsummary::CreateConfigurationSummary(src, dst));
  EXPECT_EQ(vrntest::Sandbox::Read(dst + "Summary.Txt"), Joined(Golden(src)));
  EXPECT_FALSE(fs::exists(eng + "KJV")) << "the empty folder went";
  EXPECT_TRUE(fs::exists(eng + "_KJV.Bat")) << "a spurious batch is only dropped from the report";
  EXPECT_FALSE(fs::exists(eng + "ASV/Index.Dat"));
  EXPECT_EQ(vrntest::Sandbox::Read(cdtest::TrashFiles() + "Index.Dat"), "redundant");
  EXPECT_TRUE(fs::exists(eng + "readme.txt"));
  for (const std::string& line :
       {std::string("CD Summary Started"), "Processing Directory: " + eng,
        "CD Summary - File Dropped - " + eng + "readme.txt", "CD Summary - Empty Directory Deleted " + eng + "KJV/",
        "CD Summary - Spurious Versions.Bat file " + eng + "_KJV.Bat", std::string("CD Summary Completed")})
    EXPECT_TRUE(Logged(line)) << line;
  EXPECT_TRUE(gMigrateQueue.empty()) << "the master's old headers are not queued for migration";
}

TEST_F(CdSummaryTest, AReadOnlyMasterIsReportedAndItsRefusalsLogged) {
  MakeMaster();
  const std::string eng = src + "BibleENG/";
  const auto before = cdtest::Listing(src);
  cdtest::ReadOnlyTree master(src);
  if (!master.reason().empty()) GTEST_SKIP() << master.reason();
  SysLogOpen(false);
  ASSERT_TRUE(cdsummary::CreateConfigurationSummary(src, dst));
  SysLogClose();
  EXPECT_EQ(vrntest::Sandbox::Read(dst + "Summary.Txt"), Joined(Golden(src)));
  EXPECT_EQ(cdtest::Listing(src), before);
  const std::string errors = vrntest::Sandbox::Read(ud + "Tools.Err");
  for (const std::string& refused : {"CD Summary - Empty Directory Not Deleted " + eng + "KJV/",
                                     "CD Summary - Index.Dat Not Deleted " + eng + "ASV/Index.Dat"})
    EXPECT_NE(errors.find(refused), std::string::npos) << refused << "\n" << errors;
}

TEST_F(CdSummaryTest, WithoutItsDestinationTheRunSaysSo) {
  MakeMaster();
  EXPECT_FALSE(cdsummary::CreateConfigurationSummary(src, dst + "missing/"));
  EXPECT_TRUE(Logged("CD Summary - Unable to open destination file " + dst + "missing/"));
}

TEST_F(CdSummaryTest, FormattingTables) {
  const std::pair<std::int64_t, const char*> versions[] = {
      {1020000, "10.20.00.00"}, {7010000, "7.01.00.00"}, {200040000, "20.00.40.00"},
      {5, "50.00.00.00"},       {6, "6.00.00.00"},       {12345678, "12.34.56.78"}, {99999999, "9.99.99.99"}};
  for (const auto& [n, text] : versions) EXPECT_EQ(cdsummary::FmtToolsVersion(n), text) << n;
  const std::pair<const char*, const char*> dates[] = {
      {"20060621", "2006/06/21"}, {"19991231", "1999/12/31"}, {"2006062", "2006062"}, {"", ""}, {"2006o621", "2006o621"}};
  for (const auto& [in, out] : dates) EXPECT_EQ(cdsummary::FmtDate(in), out) << in;
  TStringList list = {"KJV", "asv", "ASV"};
  cdsummary::DeleteDirectory(list, "Asv");
  EXPECT_EQ(list, (TStringList{"KJV", "ASV"}));
}

}  // namespace
