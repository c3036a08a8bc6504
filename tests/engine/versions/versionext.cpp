// labels: unit dataset
// Version.Ext: the 17-line text as written and read back, damaged texts, the three optional
// font lines, and the reduction of the tables by module code.
#include <gtest/gtest.h>

#include <functional>

#include "engine/catalogue/categories.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/versification.h"
#include "foundation/messages/errors.h"
#include "support/categoryfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

std::string Joined(const TStringList& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::vector<std::string> BibleNames(bool abbreviations) {
  std::vector<std::string> names;
  for (const TBookCtl& b : gBibleBooks) names.emplace_back(abbreviations ? b.BookAbr : b.BookName);
  return names;
}

class VersionExtFile : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  std::string folder;
  void SetUp() override {
    vrntest::LoadCategoryMessages(sandbox.root());
    folder = sandbox.Dir("mod");
  }
  void TearDown() override { vrntest::ResetCategoryState(); }

  // A module of its own versification: two books, three chapters.
  static TDBControl OwnVersification() {
    TDBControl h;
    h.VersionStd.ModuleCode = 1;
    h.VersionStd.NumberOfBooks = 2;
    h.VersionStd.NumberOfChapters = 3;
    h.VersionInit();
    TVersionExt& e = h.VersionExt;
    e.ModuleShortTitle = "Own";
    e.AssociatedBibleVersion = "KJV";
    e.ModuleTitle = "Own Book Order";
    e.Author = "A. Writer";
    e.CopyrightHolder = "Public Domain";
    e.Creator = "Tools";
    e.CreationDatePlace = "2001 Here";
    e.Categories = {12, 100};
    e.BookNames = {"First", "Second"};
    e.BookAbbreviations = {"Fi", "Se"};
    e.BookIndex = {1, 30, 41};
    e.BookChapterIndex = {1, 3, 4};
    e.VersesPerChapter = {10, 19, 11};
    e.FontName = "Gentium";
    e.FontCharSet = 161;
    e.FixedFontName = "Mono";
    return h;
  }
};

TEST_F(VersionExtFile, WrittenTextAndItsRoundTrip) {
  TDBControl own = OwnVersification();
  ASSERT_TRUE(own.VersionExtSave(folder));
  // Code 1 keeps its tables and loses its categories.
  const TStringList expected = {"Own", "KJV", "Own Book Order", "A. Writer", "Public Domain", "Tools", "2001 Here",
                                "0", "2", "First", "Second", "2", "Fi", "Se", "3", "1", "30", "41", "3", "1", "3",
                                "4", "3", "10", "19", "11", "Gentium", "Greek", "Mono"};
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), Joined(expected, "\r\n"));

  TDBControl topic = OwnVersification();
  topic.VersionStd.ModuleCode = 5;  // a Book: no tables, categories kept
  topic.VersionExt.ModuleTitle = "Line\r\nbreak";
  ASSERT_TRUE(topic.VersionExtSave(folder));
  const TStringList topicLines = {"Own",   "KJV", "Line  break", "A. Writer", "Public Domain", "Tools", "2001 Here",
                                  "2",     "012 100", "0", "0", "0", "0", "0", "Gentium", "Greek", "Mono"};
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), Joined(topicLines, "\r\n"));

  // An invalid category is left out of the count and of the text.
  topic.VersionExt.Categories = {12, 777, 100};
  ASSERT_TRUE(topic.VersionExtSave(folder));
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), Joined(topicLines, "\r\n"));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Invalid Module Category: Own <777>");
  topic.VersionExt.Categories = {777};
  EXPECT_EQ(topic.VersionExtLines()[7], "0");
  EXPECT_EQ(topic.VersionExtLines()[8], "0");  // the book-name count follows at once

  // Read back with each kind of line end.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    sandbox.Write("mod/Version.Ext", Joined(expected, end));
    TDBControl back;
    ASSERT_TRUE(back.VersionExtLoad(folder)) << end;
    EXPECT_EQ(back.VersionExtLines(), own.VersionExtLines());
  }
  sandbox.Write("mod/Version.Ext", Joined(topicLines, "\n"));
  TDBControl back;
  ASSERT_TRUE(back.VersionExtLoad(folder));
  EXPECT_EQ(back.VersionExt.Categories, (TCategories{12, 100}));
  EXPECT_EQ(back.GetCategoriesStr(), "012 100");
  EXPECT_EQ(back.VersionExt.ModuleTitle, "Line  break");
}

TEST_F(VersionExtFile, TitleAndAuthorAreTrimmedAndFontLinesAreOptional) {
  TStringList lines = {"Abr", "", "  Padded Title  ", "\tAuthor ", " Holder ", "", "", "0", "0", "0", "0", "0", "0"};
  TDBControl h;
  h.VersionExt.FontName = "Kept";
  h.VersionExt.FontCharSet = 177;
  h.VersionExt.FixedFontName = "KeptFixed";
  h.VersionExtFromLines(lines, "Version.Ext");
  EXPECT_EQ(h.VersionExt.ModuleTitle, "Padded Title");
  EXPECT_EQ(h.VersionExt.Author, "Author");
  EXPECT_EQ(h.VersionExt.CopyrightHolder, " Holder ");
  EXPECT_EQ(h.VersionExt.FontName, "Kept");
  EXPECT_EQ(h.VersionExt.FontCharSet, 177);
  EXPECT_EQ(h.VersionExt.FixedFontName, "KeptFixed");
}

TEST_F(VersionExtFile, DamagedTextsRaiseAndFailTheLoad) {
  TDBControl own = OwnVersification();
  VersionOptimizeStructures(own);
  const TStringList good = own.VersionExtLines();
  struct Case {
    const char* what;
    std::function<void(TStringList&)> damage;
  };
  const std::vector<Case> cases = {
      {"ends after the people", [](TStringList& l) { l.resize(7); }},
      {"category count not a number", [](TStringList& l) { l[7] = "two"; }},
      {"category line missing", [](TStringList& l) { l.resize(7), l.push_back("1"); }},
      {"negative count", [](TStringList& l) { l[8] = "-1"; }},
      {"count beyond the lines left", [](TStringList& l) { l[8] = "2000000000"; }},
      {"index value not a number", [](TStringList& l) { l[15] = "1a"; }},
      {"one font line", [](TStringList& l) { l.resize(l.size() - 2); }},
      {"two font lines", [](TStringList& l) { l.pop_back(); }},
      {"unknown charset name", [](TStringList& l) { l[l.size() - 2] = "NoSuchSet"; }},
  };
  for (const Case& c : cases) {
    TStringList lines = good;
    c.damage(lines);
    TDBControl h;
    EXPECT_THROW(h.VersionExtFromLines(lines, "Version.Ext"), VrnError) << c.what;
    // Through the loader: one message, false, nothing remembered.
    sandbox.Write("mod/Version.Ext", Joined(lines, "\r\n"));
    TVersionStd s{};
    sandbox.Write("mod/Version.Dat", VersionStdImage(s));
    hooks.messages.shown.clear();
    EXPECT_FALSE(h.VersionLoad(folder, folder)) << c.what;
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << c.what;
    EXPECT_EQ(hooks.messages.shown[0].text, "Damaged Version.Ext File - " + folder + ". Recompile Module.");
    EXPECT_EQ(h.LastLoadedPath, "");
  }
}

TEST_F(VersionExtFile, OptimiseRulesByModuleCode) {
  const auto bibleNames = BibleNames(false), bibleAbrs = BibleNames(true);
  std::vector<std::string> changed = bibleNames;
  changed[18] = "Psalter";
  std::vector<std::string> apocrypha, koran = {"Sura"};
  for (const TBookCtl& b : gApocryphaBooks) apocrypha.emplace_back(b.BookName);
  std::vector<std::string> apocryphaAbrs;
  for (const TBookCtl& b : gApocryphaBooks) apocryphaAbrs.emplace_back(b.BookAbr);

  struct Case {
    const char* what;
    int code;
    TInt books;
    std::vector<std::string> names, abbreviations;
    bool namesKept, abbreviationsKept, numbersKept, categoriesKept;
  };
  const std::vector<Case> cases = {
      {"standard Bible", 0, 66, bibleNames, bibleAbrs, false, false, false, false},
      {"Bible text module", 20, 66, bibleNames, bibleAbrs, false, false, false, false},
      {"one own name", 0, 66, changed, bibleAbrs, true, false, false, false},
      {"Apocrypha", 11, 17, apocrypha, apocryphaAbrs, false, false, false, false},
      {"Koran", 14, 1, koran, {"Su"}, false, false, false, false},
      // Tables shorter than the book count, or a count beyond the built-in books, are not
      // compared past their ends and stay.
      {"short own table", 0, 66, {"Genesis", "Exodus"}, bibleAbrs, true, false, false, false},
      {"more books than built in", 0, 70, bibleNames, bibleAbrs, true, true, false, false},
      {"own versification", 1, 66, bibleNames, bibleAbrs, true, true, true, false},
      {"book module", 5, 66, bibleNames, bibleAbrs, false, false, false, true},
  };
  for (const Case& c : cases) {
    TDBControl h;
    h.VersionStd.ModuleCode = static_cast<std::uint8_t>(c.code);
    h.VersionStd.NumberOfBooks = c.books;
    TVersionExt& e = h.VersionExt;
    e.BookNames = c.names;
    e.BookAbbreviations = c.abbreviations;
    e.BookIndex = {1, 5};
    e.BookChapterIndex = {1, 2};
    e.VersesPerChapter = {4};
    e.Categories = {12};
    VersionOptimizeStructures(h);
    EXPECT_EQ(!e.BookNames.empty(), c.namesKept) << c.what;
    EXPECT_EQ(!e.BookAbbreviations.empty(), c.abbreviationsKept) << c.what;
    EXPECT_EQ(!e.BookIndex.empty() && !e.BookChapterIndex.empty() && !e.VersesPerChapter.empty(), c.numbersKept)
        << c.what;
    EXPECT_EQ(!e.Categories.empty(), c.categoriesKept) << c.what;
  }
  // A number table of zeros only goes, whatever the code.
  TDBControl own;
  own.VersionStd.ModuleCode = 1;
  own.VersionExt.BookIndex = {1, 9};
  own.VersionExt.VersesPerChapter = {0, 0, 0};
  VersionOptimizeStructures(own);
  EXPECT_EQ(own.VersionExt.BookIndex, (std::vector<TInt>{1, 9}));
  EXPECT_TRUE(own.VersionExt.VersesPerChapter.empty());

  // The standard Bible is written with every count 0.
  TDBControl kjv;
  kjv.VersionStd.NumberOfBooks = 66;
  kjv.VersionExt.BookNames = bibleNames;
  kjv.VersionExt.BookAbbreviations = bibleAbrs;
  kjv.VersionExt.Categories = {5};
  ASSERT_TRUE(kjv.VersionExtSave(folder));
  const TStringList expected = {"", "", "", "", "", "", "", "0", "0", "0", "0", "0", "0", "", "Ansi", ""};
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), Joined(expected, "\r\n"));
}

}  // namespace
