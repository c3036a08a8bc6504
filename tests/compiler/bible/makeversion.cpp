// labels: unit compiler compilergaps
#include "compiler/bible/makeversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <functional>

#include "compiler/driver/systemtools.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

const TDefLines kMinimal = {"ModuleTitle \"Test Bible\"", "ModuleShortTitle TB", "ModuleCode Bible",
                            "LanguageCode English"};

class MakeVersionTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::EngineLinksScope links;
  TSystemTools tools;
  TDBControl header;
  std::uint8_t options = 0;
  std::int32_t reference = 0;
  std::string control;

  MakeVersionTest() {
    InitialDLLTypes();
    FreeFontControlList();
    gSystemTools = &tools;
    control = sandbox.Dir("control");
  }
  ~MakeVersionTest() override {
    gSystemTools = nullptr;
    FreeFontControlList();
  }

  bool Make(const TDefLines& lines, bool dialog = true, bool batch = false) {
    return MakeVersion(lines, header, options, dialog, batch, reference, control);
  }
  static TDefLines With(TDefLines extra, const TDefLines& base = kMinimal) {
    TDefLines lines = base;
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
  }
  bool Logged(const std::string& text) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), text) != tools.SystemLog.end();
  }
  std::string Status() const {  // without its time of day
    const std::size_t blank = tools.RunStatus.find(' ');
    return blank == std::string::npos ? tools.RunStatus : tools.RunStatus.substr(blank + 1);
  }
};

TEST_F(MakeVersionTest, MinimalDefinitionGivesTheStandardBible) {
  ASSERT_TRUE(Make(kMinimal));
  const TVersionStd& v = header.VersionStd;
  EXPECT_EQ(+v.NumberOfBooks, 66);
  EXPECT_EQ(+v.NumberOfVerses, 31102);
  EXPECT_EQ(+v.NumberOfChapters, 1189);
  EXPECT_EQ(+v.FirstNTVerse, 23146);
  EXPECT_EQ(v.VersionID, 8);
  EXPECT_EQ(+v.EncodingOffset, 5);
  EXPECT_EQ(v.FoldAllCaps, 1);
  EXPECT_EQ(v.CompileDate[0], 8);
  EXPECT_EQ(v.StrongsNumbers, 0);
  EXPECT_EQ(header.VersionExt.ModuleTitle, "Test Bible");
  EXPECT_EQ(header.VersionExt.ModuleShortTitle, "TB");
  EXPECT_TRUE(header.VersionExt.BookNames.empty());  // the built-in tables answer
  EXPECT_EQ(header.GetBookAbr(42), "Joh");
  // English without WindowsCharSet: DOS sources, Windows tables; not from the dialog: orphan check.
  EXPECT_EQ(v.WindowsCharSet, 1);
  EXPECT_EQ(options & 32, 32);
  EXPECT_TRUE(Logged("MakeVersion Starting"));
  EXPECT_TRUE(Logged("Module Title  - \"Test Bible\""));
  EXPECT_TRUE(Logged("Module Code   - Bible"));
  EXPECT_TRUE(Logged("Number of Books 66"));
  EXPECT_TRUE(Logged("Module in Windows Character Set"));
  EXPECT_TRUE(Logged("MakeVersion Completed"));
}

TEST_F(MakeVersionTest, KeywordsFillTheirFields) {
  struct Case {
    TDefLines extra;
    std::function<void(const TDBControl&, std::uint8_t)> check;
  } cases[] = {
      {{"StrongsBase 0"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(+h.VersionStd.StrongsBase, 23900);
         EXPECT_EQ(h.VersionStd.StrongsNumbers, 1);
         EXPECT_EQ(h.VersionStd.LargeDataBase, 0);
       }},
      {{"StrongsBase 40000"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(+h.VersionStd.StrongsBase, 40000);
         EXPECT_EQ(h.VersionStd.LargeDataBase, 1);
       }},
      {{"FootnotesFlag AlternateFlag * both flags, then a comment"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionStd.FootnotesFlag, 1);
         EXPECT_EQ(h.VersionStd.AlternateFlag, 1);
       }},
      {{"ModuleTitle \"Bible * 2000\" CaseSensitive"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionExt.ModuleTitle, "Bible * 2000");
         EXPECT_EQ(h.VersionStd.CaseSensitive, 1);
       }},
      {{"VersionID 255 ReverseDisplay SmartScrolling NoteIndex 7"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionStd.VersionID, 255);
         EXPECT_EQ(h.VersionStd.ReverseDisplay, 1);
         EXPECT_EQ(h.VersionStd.SmartScrolling, 1);
         EXPECT_EQ(+h.VersionStd.NoteIndex, 7);
       }},
      {{"OrphanCheck BlankLines ImbeddedBrackets CheckAns MixedCaseTokens CheckGrammar CheckStrict"},
       [](const TDBControl&, std::uint8_t o) { EXPECT_EQ(o, 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128); }},
      {{"WindowsCharSet CodePage Greek"},
       [](const TDBControl& h, std::uint8_t o) {
         EXPECT_EQ(h.VersionStd.CodePage, 4);
         EXPECT_EQ(h.VersionStd.WindowsCharSet, 1);
         EXPECT_EQ(o & 32, 0);
       }},
      {{"CodePage Arabic"}, [](const TDBControl& h, std::uint8_t) { EXPECT_EQ(h.VersionStd.CaseSensitive, 1); }},
      {{"ModuleOwner pd ModuleVersion 1.2"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionExt.Author, "Public Domain");
         EXPECT_EQ(h.VersionExt.CopyrightHolder, "Public Domain");
       }},
      {{"ModuleOwner ZZZZ Author \"A. Writer\" Creator Me CreationDatPlace \"2026 Here\""},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionExt.Author, "A. Writer");
         EXPECT_EQ(h.VersionExt.CopyrightHolder, "");
         EXPECT_EQ(h.VersionExt.Creator, "Me");
         EXPECT_EQ(h.VersionExt.CreationDatePlace, "2026 Here");
       }},
      {{"LargeDataBase FontName \"Some Font\" FixedFontName Mono"},
       [](const TDBControl& h, std::uint8_t) {
         EXPECT_EQ(h.VersionStd.LargeDataBase, 1);
         EXPECT_EQ(h.VersionStd.HugeDataBase, 0);
         EXPECT_EQ(h.VersionExt.FontName, "Some Font");
         EXPECT_EQ(h.VersionExt.FixedFontName, "Mono");
       }},
      {{"\xFF\xFF bad line is skipped", "CheckAns"},
       [](const TDBControl&, std::uint8_t o) { EXPECT_EQ(o & 1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.front());
    options = 0;
    ASSERT_TRUE(Make(With(c.extra)));
    c.check(header, options);
  }
}

TEST_F(MakeVersionTest, ModuleCodeRules) {
  // Notes after the flags clears them; a notes module keeps the New Testament start.
  ASSERT_TRUE(Make({"FootnotesFlag AlternateFlag StrongsBase 30000", "ModuleTitle N", "ModuleShortTitle NN",
                    "ModuleCode Notes", "LanguageCode English"}));
  EXPECT_EQ(header.VersionStd.NoteText, 1);
  EXPECT_EQ(header.VersionStd.FootnotesFlag, 0);
  EXPECT_EQ(header.VersionStd.AlternateFlag, 0);
  EXPECT_EQ(header.VersionStd.StrongsNumbers, 0);
  EXPECT_EQ(+header.VersionStd.FirstNTVerse, 23146);
  ASSERT_TRUE(Make({"ModuleTitle D", "ModuleShortTitle DD", "ModuleCode Dictionary", "LanguageCode English"}));
  EXPECT_EQ(+header.VersionStd.FirstNTVerse, 1);
  // A flag after the code sets it again.
  ASSERT_TRUE(Make({"ModuleTitle N", "ModuleShortTitle NN", "ModuleCode Notes", "FootnotesFlag",
                    "LanguageCode English"}));
  EXPECT_EQ(header.VersionStd.FootnotesFlag, 1);
  // A batch run or one outside the dialog checks orphans.
  ASSERT_TRUE(Make(kMinimal, true, true));
  EXPECT_EQ(options & 2, 2);
  ASSERT_TRUE(Make(kMinimal, true, false));
  EXPECT_EQ(options & 2, 0);
  ASSERT_TRUE(Make(kMinimal, false, false));
  EXPECT_EQ(options & 2, 2);
}

TEST_F(MakeVersionTest, StopsWithTheirMessages) {
  const TDefLines noTitle = {"ModuleShortTitle TB", "ModuleCode Bible", "LanguageCode English"};
  struct Case {
    TDefLines lines;
    std::string logged, status;
  } cases[] = {
      {With({"Colour Blue"}), "*** Error *** Invalid Keyword Colour", ""},
      {With({"NumberOfVerses x12"}), "", "*** Error *** Invalid Number \"NumberOfVerses x12\" Line 5"},
      {With({"VersionID 256"}), "", "*** Error *** Invalid Number \"VersionID 256\" Line 5"},
      // A base among the hot-token and word numbers would read Strong's numbers as words.
      {With({"StrongsBase 256"}), "", "*** Error *** Invalid Number \"StrongsBase 256\" Line 5"},
      {With({"NumberOfBooks 0"}), "", "*** Error *** Invalid Number \"NumberOfBooks 0\" Line 5"},
      {With({"NumberOfVerses 100000"}), "", "*** Error *** Invalid Number \"NumberOfVerses 100000\" Line 5"},
      {With({"NumberOfVerses 0"}), "", "*** Error *** Invalid Number \"NumberOfVerses 0\" Line 5"},
      // Values the header's tables cannot hold are refused before anything is sized by them.
      {With({"NumberOfBooks 2000000000"}), "", "*** Error *** Invalid Number \"NumberOfBooks 2000000000\" Line 5"},
      {With({"NumberOfBooks 256"}), "", "*** Error *** Invalid Number \"NumberOfBooks 256\" Line 5"},
      {With({"NumberOfChapters 2000000000"}), "",
       "*** Error *** Invalid Number \"NumberOfChapters 2000000000\" Line 5"},
      {With({"NumberOfChapters -1"}), "", "*** Error *** Invalid Number \"NumberOfChapters -1\" Line 5"},
      {With({"FirstNTVerse -23146"}), "", "*** Error *** Invalid Number \"FirstNTVerse -23146\" Line 5"},
      {With({"StrongsBase 2147483000"}), "", "*** Error *** Invalid Number \"StrongsBase 2147483000\" Line 5"},
      {With({"StrongsBase -1"}), "", "*** Error *** Invalid Number \"StrongsBase -1\" Line 5"},
      {With({"NumberOfBooks 99999999999999999999"}), "",
       "*** Error *** Invalid Number \"NumberOfBooks 99999999999999999999\" Line 5"},
      {With({"NoteIndex -3"}), "*** Error *** Invalid Note Index", ""},
      {With({"ModuleCode Undefined"}), "Undefined ModuleCode Undefined", ""},
      {With({"ModuleCode Bibel"}), "Undefined ModuleCode Bibel", ""},
      {With({"LanguageCode Klingon"}), "*** Error *** Undefined Language Klingon", ""},
      {With({"CodePage Martian"}), "*** Error *** Undefined Codepage Martian", ""},
      {With({"AssociatedBibleVersion XYZ"}), "*** Error *** Associated Bible Version not Found XYZ", ""},
      {noTitle, "*** Error *** Missing Module Title", ""},
      {With({"NumberOfVerses 31101"}), "*** Error *** Bible or Notes Module must has 31102 verses", ""},
      {{"ModuleTitle T", "ModuleCode Bible", "LanguageCode English"}, "*** Error *** Missing Module Abbreviation",
       ""},
      {{"ModuleTitle T", "ModuleShortTitle TB", "LanguageCode English"}, "*** Error *** Missing Module Code", ""},
      {{"ModuleTitle T", "ModuleShortTitle TB", "ModuleCode Bible"}, "*** Error *** Missing Language Code", ""},
      {With({"NoteIndex none"}), "*** Error *** Invalid Note Index", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged + c.status);
    tools.SystemLog.clear();
    tools.RunStatus.clear();
    EXPECT_FALSE(Make(c.lines));
    if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged));
    if (!c.status.empty()) EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(Logged("MakeVersion Completed"));
  }
  // Completeness failures end with the abort line.
  tools.SystemLog.clear();
  EXPECT_FALSE(Make(noTitle));
  EXPECT_EQ(tools.SystemLog.back(), "*** Error *** Incompleted. Process aborted.");
}

TEST_F(MakeVersionTest, AssociatedVersionIsLookedUp) {
  vrntest::FakeModule kjv;
  kjv.abr = "KJV";
  kjv.notePtr = 3;
  kjv.folder = sandbox.Dir("kjv");
  links.catalogue.modules.push_back(kjv);
  ASSERT_TRUE(Make(With({"AssociatedBibleVersion KJV"})));
  EXPECT_EQ(reference, 3);
  EXPECT_EQ(header.VersionExt.AssociatedBibleVersion, "KJV");
  EXPECT_TRUE(Logged("Associated Bible Version: KJV"));
}

// --- Book lists --------------------------------------------------------------------------

const TDefLines kTwoBooks = {"ModuleTitle T", "ModuleShortTitle TT", "ModuleCode NonStdBible",
                             "LanguageCode English", "NumberOfBooks 2 NumberOfChapters 3 NumberOfVerses 10",
                             "DefineContents", "Song%of%Songs Song 2 7", "3 4", "Second Sec 1 3", "3"};

TEST_F(MakeVersionTest, LoadsABookList) {
  ASSERT_TRUE(Make(kTwoBooks));
  EXPECT_EQ(header.GetBooks(0), "Song of Songs");
  EXPECT_EQ(header.GetBookAbr(1), "Sec");
  EXPECT_EQ(header.GetBookIndex(1), 8);
  EXPECT_EQ(header.GetBookIndex(2), 11);
  EXPECT_EQ(header.GetBookChapterIndex(1), 3);
  EXPECT_EQ(header.GetVersesPerChapter(2), 4);
  EXPECT_EQ(header.GetVersesPerChapter(3), 3);
  EXPECT_EQ(+header.VersionStd.FirstNTVerse, 1);
  EXPECT_TRUE(Logged("Books Loaded From Song of Songs  Second"));
}

TEST_F(MakeVersionTest, BookListFaults) {
  const auto edit = [](std::size_t from, TDefLines tail) {
    TDefLines lines(kTwoBooks.begin(), kTwoBooks.begin() + static_cast<std::ptrdiff_t>(from));
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  struct Case {
    TDefLines lines;
    bool result;
    std::string logged;
  } cases[] = {
      {edit(6, {"Song%of%Songs Song 2 7", "3 4"}), false, "*** Error *** Unexpected End-of-File"},
      {edit(6, {"Song%of%Songs Song 2 7", "3"}), false, "*** Error *** Unexpected End-of-File"},
      {edit(6, {"Song%of%Songs Song 2 6", "3 4", "Second Sec 1 3", "3"}), true,
       "*** Error *** Incorrect Verse Total for Book Song 7"},
      {edit(6, {"Song%of%Songs Song x 7"}), false, "*** Error *** Invalid Chapter Number <x> for book Song of Songs"},
      {edit(6, {"Song%of%Songs Song 2 y"}), false, "*** Error *** Invalid Verse Number <y> for book Song of Songs"},
      {edit(6, {"Song%of%Songs Song 2 7", "3 z"}), false,
       "*** Error *** Invalid Verse/Chapter Number <z> for book Song of Songs"},
      {edit(6, {"Song%of%Songs Song 2 7", "3 4", "Second Sec 1 3", "3", "Third Thi 1 1"}), false,
       "*** Error *** Unprocessed data in file <Third Thi 1 1> Number of Books likely too small."},
      {edit(6, {"Song%of%Songs Song 2 7", "3 4", "Second Sec 1 4", "4"}), false,
       "*** Error *** Incorrect Number of Verses 11"},
      {edit(6, {"Song%of%Songs S 2 7"}), false,
       "*** Error *** One character book abbreviations are invalidpuser: \"S\" Line Number 1"},
      {edit(6, {"Song%of%Songs Song 2 7", "3 4", "Second Song 1 3", "3"}), false,
       "*** Error *** Duplicate abbreviation \"Song\"  "},
      // Without DefineContents a version of its own numbering has no book table to be read by.
      {edit(5, {}), false, "*** Error *** Missing DefineContents book table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    tools.SystemLog.clear();
    EXPECT_EQ(Make(c.lines), c.result);
    if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged));
  }
}

TEST_F(MakeVersionTest, ChapterCountsWinOverTheDeclaredTotal) {
  TDefLines lines = {"ModuleTitle T", "ModuleShortTitle TT", "ModuleCode NonStdBible", "LanguageCode English",
                     "NumberOfBooks 1 NumberOfChapters 2 NumberOfVerses 118", "DefineContents", "Only Onl 2 117",
                     "59", "59"};
  ASSERT_TRUE(Make(lines));
  EXPECT_TRUE(Logged("*** Error *** Incorrect Verse Total for Book Onl 118"));
  EXPECT_EQ(header.GetBookIndex(1), 119);
}

TEST_F(MakeVersionTest, AbbreviationsOfA66BookModule) {
  header.VersionStd.NumberOfBooks = 66;
  header.VersionInit();
  EXPECT_FALSE(CheckAbbreviation(header, "Joh", 0));  // John's, given to Genesis
  EXPECT_TRUE(Logged("*** Error *** Abbreviation conflict \"Joh\" with standard abbreviation \"Joh"));
  EXPECT_TRUE(CheckAbbreviation(header, "Joh", 42));  // its own
  header.SetBookAbr(0, "Gn");
  EXPECT_FALSE(CheckAbbreviation(header, "Gn", 1));
  EXPECT_TRUE(Logged("*** Error *** Duplicate abbreviation \"Gn\" Ex Ge"));
}

TEST_F(MakeVersionTest, NewBookNamesFile) {
  TDefLines lines = kTwoBooks;
  sandbox.Write("control/NewBkNms.Lst", "1   John 1Jn\r\nThe_Other%One  Oth\r\n");
  ASSERT_TRUE(Make(lines));
  EXPECT_EQ(header.GetBooks(0), "1John");
  EXPECT_EQ(header.GetBookAbr(0), "1Jn");
  EXPECT_EQ(header.GetBooks(1), "The Other One");
  EXPECT_EQ(header.GetBookAbr(1), "Oth");

  sandbox.Write("control/NewBkNms.Lst", "One Abc\r\n");
  EXPECT_FALSE(Make(lines));
  EXPECT_TRUE(Logged("*** Error *** Incorrect Number of booknames: 1. Correct count is: 2"));
  sandbox.Write("control/NewBkNms.Lst", "One Abc\r\nLonely\r\n");
  EXPECT_FALSE(Make(lines));
  EXPECT_TRUE(Logged("*** Error *** Missing BookName Abbreviation on line: 2 <<Lonely>>"));
}

TEST(DefinitionLines, ReadLineAndTokens) {
  const TDefLines lines = {"", "   ", "* only a comment", "A \"x * y\" * rest   ", "B\tC", "D  "};
  std::size_t index = 0;
  std::string line;
  ASSERT_TRUE(ReadLine(lines, index, line));
  EXPECT_EQ(line, "A \"x * y\"");
  EXPECT_EQ(DefTokens(line), (std::vector<std::string>{"A", "x * y"}));
  ASSERT_TRUE(ReadLine(lines, index, line));  // the tab line is skipped
  EXPECT_EQ(line, "D");
  EXPECT_FALSE(ReadLine(lines, index, line));
  EXPECT_TRUE(ValidASCII(" ~"));
  EXPECT_FALSE(ValidASCII("\x7F"));
  std::int64_t n = 0;
  EXPECT_TRUE(GetNumber("-12", n));
  EXPECT_EQ(n, -12);
  EXPECT_FALSE(GetNumber("12a", n));
  EXPECT_FALSE(GetNumber("", n));
}

TEST_F(MakeVersionTest, CreateVersionFileReadsTheDefinition) {
  EXPECT_FALSE(CreateVersionFile(header, control, "None"));
  EXPECT_EQ(Status(), "*** Error *** Open failed for " + control + "None.def");
  sandbox.Write("control/TB.def", "ModuleTitle \"Test Bible\"\r\nModuleShortTitle TB\r\nModuleCode Bible\r\n"
                                  "LanguageCode English\r\nMixedCaseTokens\r\n");
  tools.BatchRun = true;
  ASSERT_TRUE(CreateVersionFile(header, control, "TB"));
  EXPECT_EQ(tools.Options & (2 | 4), 2 | 4);
  EXPECT_EQ(header.VersionExt.ModuleTitle, "Test Bible");
}

TEST(SmartScrollingList, NamesModulesWithoutCase) {
  constexpr std::array<std::string_view, 2> list{"Cmt", "Notes2"};
  struct Case {
    std::string abbreviation;
    bool listed;
  } cases[] = {{"Cmt", true}, {"CMT", true}, {"notes2", true}, {"Cm", false}, {"CmtX", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsOnSmartScrollingList(c.abbreviation, list), c.listed) << c.abbreviation;
  EXPECT_FALSE(IsOnSmartScrollingList("Cmt", {}));
}

TEST_F(MakeVersionTest, SmartScrollingOnlyWhenGivenOrListed) {
  ASSERT_TRUE(Make(kMinimal));
  EXPECT_EQ(header.VersionStd.SmartScrolling, 0);  // the program's list names no module
  ASSERT_TRUE(Make(With({"SmartScrolling"})));
  EXPECT_EQ(header.VersionStd.SmartScrolling, 1);
  EXPECT_TRUE(Logged("Smart Scrolling for Notes Module"));
}

}  // namespace
