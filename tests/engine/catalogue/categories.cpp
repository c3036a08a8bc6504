// labels: unit dataset
// Library categories: the two text forms, SetCategories, the checks of Category.Lst and the
// look-up that brings a module in line with it.
#include "engine/catalogue/categories.h"

#include <gtest/gtest.h>

#include "engine/versions/dbcontrol.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/categoryfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

class Categories : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  void SetUp() override {
    vrntest::LoadCategoryMessages(sandbox.root());
    gProgramPath = sandbox.Dir("program");
  }
  void TearDown() override {
    vrntest::ResetCategoryState();
    SetStartupLogPath("", false);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    hooks.messages.shown.clear();
    return t;
  }
  void WriteList(const std::string& text) { sandbox.Write("program/Category.Lst", text); }
};

TEST_F(Categories, TextForms) {
  TCategories c;
  ConvertToInternalCategories("012 100", "Mod", c);
  EXPECT_EQ(c, (TCategories{12, 100}));
  EXPECT_EQ(ConvertToExternalCategories(c, "Mod"), "012 100");
  EXPECT_TRUE(Shown().empty());

  // Every fourth character starts a group; a short last group still counts.
  ConvertToInternalCategories("005,012;900", "Mod", c);
  EXPECT_EQ(c, (TCategories{5, 12, 900}));
  ConvertToInternalCategories("005 12", "Mod", c);
  EXPECT_EQ(c, (TCategories{5, 12}));
  ConvertToInternalCategories("", "Mod", c);
  EXPECT_TRUE(c.empty());

  ConvertToInternalCategories("005 abc 777 100", "Mod", c);
  EXPECT_EQ(c, (TCategories{5, 100}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Redefine Categories for Module: Mod <005 abc 777 100>",
                                               "Redefine Categories for Module: Mod <005 abc 777 100>"}));

  EXPECT_EQ(ConvertToExternalCategories({5, 777, 200}, "Mod"), "005 200");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid Module Category: Mod <777>"});
  EXPECT_EQ(ConvertToExternalCategories({}, "Mod"), "");
}

TEST_F(Categories, SetCategories) {
  TDBControl h;
  h.VersionExt.ModuleShortTitle = "Mod";
  SetCategories(h, 0, 12);    // empty: appended
  SetCategories(h, 5, 100);   // past the end: appended
  SetCategories(h, 0, 100);   // already there: nothing
  SetCategories(h, 1, 900);   // within: replaced
  SetCategories(h, 0, 3);     // not valid: refused
  EXPECT_EQ(h.VersionExt.Categories, (TCategories{12, 900}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"BibleDat.SetCategories Invalid category: 3 (Mod)"});
  EXPECT_EQ(h.GetCategoriesStr(), "012 900");
}

TEST_F(Categories, ListChecksAndPowerUserClean) {
  const std::string text =
      "KJV \"Public Domain\" * \"005\" English\r\n"
      "Zeta Author Title \"012 777\" Klingon\r\n"
      "kjv Other Other \"005\" Undefined\r\n"
      "Alpha Author Title \"\" \r\n"
      "Alpha Author Title \"\" \r\n"
      "   \r\n";
  WriteList(text);
  InitialCategories();
  // Sorted without case, the two equal lines kept for an ordinary user.
  ASSERT_EQ(gCategoryList.size(), 5u);
  EXPECT_EQ(gCategoryList[0].substr(0, 5), "Alpha");
  EXPECT_EQ(gCategoryList[2].substr(0, 3), "KJV");
  EXPECT_EQ(gCategoryList[3].substr(0, 3), "kjv");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Missing Category for (Alpha)", "Duplicate Entry for (Alpha)",
                                               "Missing Category for (Alpha)", "Duplicate Entry for (kjv)",
                                               "Invalid Category 777 (Zeta)", "Invalid Language Klingon (Zeta)"}));
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "Category.Lst"), text);
  InitialCategories();  // once per run
  EXPECT_TRUE(Shown().empty());

  FinalBibleDat();
  gPowerUser = true;
  InitialCategories();
  ASSERT_EQ(gCategoryList.size(), 4u);
  Shown();
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "Category.Lst"),
            "Alpha Author Title \"\" \r\nKJV \"Public Domain\" * \"005\" English\r\n"
            "kjv Other Other \"005\" Undefined\r\nZeta Author Title \"012 777\" Klingon\r\n");
}

TEST_F(Categories, ModulesFoundInTheList) {
  WriteList(
      "Beta B-Author \"Beta Title\" \"012\" German\r\n"
      "KJV \"Public Domain\" * \"005 100\" Undefined\r\n"
      "Kjv Second Second \"900\" English\r\n"
      "Mid M M \"200\"\r\n");
  struct Case {
    std::string abbreviation, author, title;
    std::uint8_t language;
    TCategories categories;
    bool changed;
    std::string wantAbbreviation, wantAuthor, wantTitle;
    std::uint8_t wantLanguage;
    TCategories wantCategories;
  };
  const std::vector<Case> cases = {
      // Case of the list, author, kept title ("*"), language "Undefined" ignored.
      {"kjv", "x", "Own", 0, {5}, true, "KJV", "Public Domain", "Own", 0, {5, 100}},
      {"KJV", "Public Domain", "Own", 3, {5, 100}, false, "KJV", "Public Domain", "Own", 3, {5, 100}},
      {"beta", "B-Author", "", 15, {12}, true, "Beta", "B-Author", "Beta Title", 2, {12}},
      {"Mid", "M", "M", 4, {}, true, "Mid", "M", "M", 4, {200}},
  };
  for (const Case& c : cases) {
    std::string abbreviation = c.abbreviation, author = c.author, title = c.title;
    std::uint8_t language = c.language;
    TCategories categories = c.categories;
    EXPECT_EQ(GetModuleAuthorAndCategories(abbreviation, author, title, 5, language, categories), c.changed)
        << c.abbreviation;
    EXPECT_EQ(abbreviation, c.wantAbbreviation);
    EXPECT_EQ(author, c.wantAuthor);
    EXPECT_EQ(title, c.wantTitle);
    EXPECT_EQ(language, c.wantLanguage);
    EXPECT_EQ(categories, c.wantCategories) << c.abbreviation;
  }
  EXPECT_TRUE(gUndefinedModules.empty());
}

TEST_F(Categories, ModulesMissingFromTheList) {
  SetStartupLogPath(sandbox.Dir("user"), false);
  WriteList("KJV \"Public Domain\" * \"005\"\r\n");
  struct Case {
    std::string abbreviation, author;
    std::uint8_t code;
    std::string wantAuthor, wantTitle;
    TCategories wantCategories;
  };
  const std::vector<Case> cases = {
      {"Easton", "", 8, "Easton", "***Title not Specified***", {200}},
      {"Story", "", 5, "***Author not Specified***", "***Title not Specified***", {900}},
      {"Story", "", 5, "***Author not Specified***", "***Title not Specified***", {900}},
      {"My_Notes", "", 5, "***Author not Specified***", "***Title not Specified***", {900}},
      {"SysDct", "", 5, "", "", {}},
  };
  for (const Case& c : cases) {
    std::string abbreviation = c.abbreviation, author = c.author, title;
    std::uint8_t language = 0;
    TCategories categories;
    EXPECT_FALSE(GetModuleAuthorAndCategories(abbreviation, author, title, c.code, language, categories));
    EXPECT_EQ(author, c.wantAuthor) << c.abbreviation;
    EXPECT_EQ(title, c.wantTitle) << c.abbreviation;
    EXPECT_EQ(categories, c.wantCategories) << c.abbreviation;
  }
  // The Dictionary had its author and category by then; the Book is named once.
  EXPECT_EQ(gUndefinedModules, TStringList{"Story"});
  ShowUndefinedModules();
  ASSERT_FALSE(gStartupLogList.empty());
  EXPECT_EQ(gStartupLogList.back(), "Undefined Modules: Story");
}

TEST_F(Categories, DuplicateLinesTheBisectionMeetsFirstWin) {
  // Sorted: A, B, C(1), C(2), D. The middle line (2) is C(1).
  WriteList("D d d \"005\"\r\nC first first \"005\"\r\nA a a \"005\"\r\nC second second \"005\"\r\nB b b \"005\"\r\n");
  std::string abbreviation = "C", author, title;
  std::uint8_t language = 0;
  TCategories categories;
  GetModuleAuthorAndCategories(abbreviation, author, title, 5, language, categories);
  EXPECT_EQ(author, "first");
  // Without a middle hit the upper bound wins over the lower.
  FinalBibleDat();
  vrntest::LoadCategoryMessages(sandbox.root());
  WriteList("E one one \"005\"\r\nE two two \"005\"\r\n");
  abbreviation = "E";
  GetModuleAuthorAndCategories(abbreviation, author, title, 5, language, categories);
  EXPECT_EQ(author, "two");
}

TEST_F(Categories, NothingIsReadWithoutAMessageFile) {
  vrntest::ResetCategoryState();
  gProgramPath = sandbox.Dir("program");
  WriteList("KJV a b \"005\"\r\n");
  EXPECT_FALSE(IsValidCategory(5));
  EXPECT_TRUE(gCategoryList.empty());
  // Once the file is there, the first use reads both.
  vrntest::LoadCategoryMessages(sandbox.root());
  EXPECT_TRUE(IsValidCategory(5));
  EXPECT_EQ(gCategoryList.size(), 1u);
}

}  // namespace
