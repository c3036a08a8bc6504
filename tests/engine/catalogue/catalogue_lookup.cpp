// labels: unit catalogue
// Look-up by abbreviation (the sorted list, its cache and aliases) and by note type and note
// pointer (the fast index), and the queries built on them.
#include <sys/stat.h>

#include "support/catalogue_support.h"
#include "engine/enginestate.h"

namespace {

using cattest::CatalogueTest;
using cattest::SetDay;

TEST(CatalogueCompare, AsciiFoldOnly) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"KJV", "kjv", 0},   {"abc", "ABD", -1}, {"ab", "abc", -1}, {"_x", "Ax", 1},
      {"\xE9t\xE9", "\xC9T\xC9", 1},  // bytes from 128 on stay as they are: no locale fold
      {"&CD", "&cd", 0},   {"", "", 0},
  };
  for (const auto& c : cases) {
    const int r = CompareModuleAbr(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_EQ(ModuleAbrUpper("kjv\xE9"), "KJV\xE9");
}

TEST_F(CatalogueTest, RepeatedFindIsAnsweredByTheCache) {
  for (const char* name : {"ASV", "KJV", "NIV", "WEB"}) Add(name, 0);
  ASSERT_TRUE(ctl().FindModule("niv"));
  EXPECT_EQ(ctl().LastFindPosition, 2);
  EXPECT_EQ(gLastFindIndex, 2);
  // A stale list behind the cache would show: the cached line answers without a search.
  ctl().AbbreviationList[1].Name = "ZZZ";
  ASSERT_TRUE(ctl().FindModule("Niv"));
  EXPECT_EQ(ctl().GetModuleAbr(), "NIV");
  EXPECT_FALSE(ctl().FindModule("KJV"));
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

TEST_F(CatalogueTest, FailedFindBracketsTheInsertionPoint) {
  for (const char* name : {"ASV", "KJV", "NIV", "WEB", "YLT"}) Add(name, 0);
  EXPECT_FALSE(ctl().FindModule("MSG"));
  EXPECT_EQ(ctl().LastFindPosition, -1);
  EXPECT_FALSE(ctl().FindModule("AAA"));
  EXPECT_EQ(ctl().LastFindPosition, 0);
  EXPECT_FALSE(ctl().FindModule("ZZZ"));
  EXPECT_EQ(ctl().LastFindPosition, -3);
  // Adding right after a failed find lands at the sorted place.
  ctl().AddModuleWithModuleCode("Msg", 0);
  std::vector<std::string> names;
  for (const auto& line : ctl().AbbreviationList) names.push_back(line.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"ASV", "KJV", "MSG", "NIV", "WEB", "YLT"}));
  // The list routine walks forward from the bound it is given, and copes with a stale one.
  TAbbreviationList list = ctl().AbbreviationList;
  InitialFastIndexingModuleAbrAdd(list, "lxx", 9, -1);
  EXPECT_EQ(list[2].Name, "LXX");
  EXPECT_EQ(list[2].Handle, 9);
  InitialFastIndexingModuleAbrAdd(list, "AAA", 10, -5);
  EXPECT_EQ(list[0].Name, "AAA");
  EXPECT_EQ(list.size(), 8u);
}

TEST_F(CatalogueTest, AliasFindsAModuleByItsFolderName) {
  gProgramPath = sandbox.Dir("program");
  gUserDataPath = sandbox.Dir("user");
  Add("KJV", 0, gProgramPath + "AV");
  Add("Latin", 25, gProgramPath + "Vulgate");
  Add("NIV", 0, gProgramPath + "niv.dir");  // same name as its abbreviation: no alias
  ctl().AddModuleWithModuleCode("&CD", kModuleCodeControl);
  ctl().SetModulePath(gProgramPath + "CdFolder");
  ASSERT_TRUE(ctl().FindModule("av"));
  EXPECT_EQ(ctl().GetModuleAbr(), "KJV");
  ASSERT_TRUE(ctl().FindModule("KJV"));
  EXPECT_FALSE(ctl().FindModule("Vulgate"));
  EXPECT_FALSE(ctl().FindModule("CdFolder"));
  EXPECT_EQ(ctl().AbbreviationList.size(), 5u);
  // Rebuilt from scratch, the same lines come back.
  ctl().InitialFastIndexing();
  ASSERT_EQ(ctl().AbbreviationList.size(), 5u);
  EXPECT_EQ(ctl().AbbreviationList[0].Name, "&CD");
  EXPECT_EQ(ctl().AbbreviationList[1].Name, "AV");
  EXPECT_TRUE(ctl().FindModule("Av"));
}

TEST_F(CatalogueTest, DeletingTheSecondOfThreeLexicons) {
  Add("G1", 2);
  Add("KJV", 0);
  Add("G2", 2);
  Add("G3", 2);
  ASSERT_TRUE(ctl().FindModule("G2"));
  ctl().InitialFastIndexingEntryDelete("G2", ntGRK);
  EXPECT_EQ(ctl().TypeCount[ntGRK], 2);
  EXPECT_FALSE(ctl().FindModule("G2"));
  ASSERT_TRUE(ctl().FindModuleType(ntGRK, 1));
  EXPECT_EQ(ctl().GetModuleAbr(), "G3");
  EXPECT_EQ(ctl().GetModuleNotePtr(), 1);
  ASSERT_TRUE(ctl().FindModuleType(ntGRK, 0));
  EXPECT_EQ(ctl().GetModuleAbr(), "G1");
  EXPECT_EQ(ctl().GetModuleNotePtr(), 0);
  // Other columns are untouched.
  ASSERT_TRUE(ctl().FindModuleType(ntVSN, 0));
  EXPECT_EQ(ctl().GetModuleNotePtr(), 0);
  EXPECT_EQ(ctl().Entries[2].ModuleHeader, 0);
}

TEST_F(CatalogueTest, FindModuleTypeBoundsAndUnusableModules) {
  Add("KJV", 0);
  Add("NIV", 0);
  ctl().SetModuleHandle(0);
  EXPECT_FALSE(ctl().FindModuleType(ntVSN, 2));  // the type's count
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
  EXPECT_FALSE(ctl().FindModuleType(ntVSN, -1));
  EXPECT_FALSE(ctl().FindModuleType(13, 0));
  ctl().Entries[1].ModuleHeader = 2;  // on an absent CD
  EXPECT_FALSE(ctl().FindModuleType(ntVSN, 1));
  EXPECT_EQ(ctl().GetModuleHandle(), 1);
  ctl().Entries[1].ModuleCode = kModuleCodeUndefined;
  EXPECT_FALSE(ctl().FindModuleType(ntVSN, 1));
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
  EXPECT_FALSE(ctl().FindActiveModule("NIV"));
  EXPECT_TRUE(ctl().FindActiveModule("kjv"));
}

TEST_F(CatalogueTest, NextHandleWalksUsableEntries) {
  Add("A", 0);
  Add("B", 0);
  Add("C", 0);
  ctl().Entries[1].ModuleHeader = 0;
  ctl().Entries[2].ModuleHeader = 2;
  std::vector<TInt> seen;
  for (TInt h = -1; ctl().GetNextModuleHandle(h);) seen.push_back(h);
  EXPECT_EQ(seen, (std::vector<TInt>{0, 2}));
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

TEST_F(CatalogueTest, NamesAndTitlesKeepTheCurrentEntry) {
  Add("KJV", 0);
  Add("Notes", 6);
  ctl().SetModuleHandle(1);
  ctl().SetModuleDate("2006/06/21");
  EXPECT_EQ(ctl().Name(ntVSN, 0), "KJV");
  EXPECT_EQ(ctl().Name(ntVSN, 1), "");
  EXPECT_EQ(ctl().Title(ntVSN, 0), "KJV - KJV title");
  EXPECT_EQ(ctl().Title(ntVSN, 99), "ntVSN-99");
  EXPECT_EQ(ctl().Title(ntUnassigned, -1), "Notes - Notes title");  // the current entry
  EXPECT_EQ(ctl().TitleAndDate(ntNTS, 0), "Notes - Notes title <2006/06/21>");
  EXPECT_EQ(ctl().TitleAndDate(ntVSN, 0), "KJV - KJV title");
  EXPECT_EQ(ctl().TitleAndDate(ntUnassigned, -1), "Notes - Notes title");
  EXPECT_EQ(ctl().TitleAndDate(ntVSN, 5), "");
  EXPECT_EQ(ctl().GetModuleHandle(), 1);
  ctl().EndAccess();
  EXPECT_EQ(ctl().Title(ntUnassigned, -1), "nt???--1");
}

TEST_F(CatalogueTest, Spans) {
  const struct {
    const char* name;
    std::uint8_t code, db;
    TInt radix;
    TInt span;
  } cases[] = {
      {"Pics", 10, 1, 0, 200},   {"Pics0", 10, 0, 0, 200},  {"KJV", 0, 1, 4, 3000},
      {"4Topics", 5, 0, 0, 1000}, {"Book", 5, 0, 4, 1000},  {"Notes", 6, 0, 0, 3000},
  };
  for (const auto& c : cases) {
    const TInt h = Add(c.name, c.code, "*", c.db);
    ctl().SetModuleHandle(h);
    ctl().SetModuleRadix(c.radix);
    EXPECT_EQ(ctl().GetModuleSpan(), c.span) << c.name;
    EXPECT_EQ(ctl().GetModuleTypeSpan(ModuleCodeToNoteType(c.code), ctl().GetModuleNotePtr()), c.span) << c.name;
  }
  EXPECT_EQ(ctl().GetModuleTypeSpan(ntLAT, 0), 3000);
}

// One module on an absent CD must not hide the cross references after it.
TEST_F(CatalogueTest, TskAndThemesPassOverUnusablePointers) {
  EXPECT_EQ(ctl().GetModuleTSK(), -1);
  EXPECT_EQ(ctl().GetModuleThemes(), -1);
  Add("CdXref", 7, "*", 1);
  Add("Nave", 21);
  Add("Xref2", 7);
  Add("Themes1", 21, "*", 1);
  Add("Xref3", 7, "*", 1);
  Add("Themes2", 21, "*", 1);
  ctl().Entries[0].ModuleHeader = 2;
  EXPECT_EQ(ctl().GetModuleTSK(), 4);     // the last compiled one
  EXPECT_EQ(ctl().GetModuleThemes(), 3);  // the first compiled one
  Add("tsk", 7);
  EXPECT_EQ(ctl().GetModuleTSK(), 6);
  ctl().SetModuleHandle(1);
  EXPECT_EQ(ctl().GetModuleTSK(), 6);
  EXPECT_EQ(ctl().GetModuleHandle(), 1);
}

TEST_F(CatalogueTest, OldestDataSet) {
  Add("A", 0);
  Add("B", 0);
  Add("C", 0);
  EXPECT_EQ(ctl().GetModuleOldest(), -1);
  TMds a, c;
  a.UseCount = 5;
  c.UseCount = 2;
  ctl().States[0].ModuleDatabasePtr = &a;
  ctl().States[2].ModuleDatabasePtr = &c;
  EXPECT_EQ(ctl().GetModuleOldest(), 2);
  c.UseCount = 5;
  EXPECT_EQ(ctl().GetModuleOldest(), 0);  // ties: the first
  ctl().States[0].ModuleDatabasePtr = ctl().States[2].ModuleDatabasePtr = nullptr;
}


TEST_F(CatalogueTest, LastAccessDates) {
  gUserDataPath = sandbox.Dir("user");
  SetDay(sandbox.Write("user/KJV/Text.Dat", "x"), 2004, 3, 9);
  SetDay(sandbox.Write("user/KJV/version.dat", "x"), 2009, 1, 1);  // left out, any case
  SetDay(sandbox.Write("user/KJV/KJV", "x"), 2009, 1, 1);
  SetDay(sandbox.Write("user/KJV/Xref.Dat", "x"), 2005, 7, 30);
  SetDay(sandbox.Write("user/Notes00/v03000", "x"), 2001, 2, 3);
  Add("KJV", 0, gUserDataPath + "KJV", 1);
  Add("Notes", 6, gUserDataPath + "Notes", 0);
  Add("Empty", 0, gUserDataPath + "Nothing", 1);
  EXPECT_EQ(ctl().GetModuleLastAccessDate(ntVSN, 0), "2005/07/30");
  EXPECT_EQ(ctl().GetModuleLastAccessDate(ntNTS, 0), "2001/02/03");
  EXPECT_EQ(ctl().GetModuleLastAccessDate(ntVSN, 1), "");
  EXPECT_EQ(ctl().GetModuleLastAccessDate(ntVSN, 7), "");
  ctl().SetModuleHandle(0);
  ctl().SetModuleErrorCount(11);
  ctl().SetModuleUserCompiled(true);
  EXPECT_EQ(ctl().GetModuleLastAccessDate(ntVSN, 0), "2005/07/30,Errors=11,User");
  EXPECT_EQ(ctl().GetModuleHandle(), 0);
  ctl().SetModuleDate(ctl().GetModuleLastAccessDate(ntVSN, 0));
  EXPECT_EQ(ctl().GetModuleDate(), "2005/07/30");
}

}  // namespace
