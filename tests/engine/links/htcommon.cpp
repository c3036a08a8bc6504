// labels: unit dictionaries
// The display helpers between the engine and the windows: links parsed with a window's
// defaults, a link's verse list appended with its ranges expanded (and the lists that would
// read past their ends or grow without bound), the translation mask of every display mode
// and code page, titles of entry numbers, the display-font mapping and the footnote test.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/links/htcommon.h"
#include "engine/text/markup.h"
#include "engine/notes/noterich.h"
#include "engine/text/passagelist.h"
#include "support/references_support.h"

namespace {

using reftest::RefTest;

class HtCommon : public RefTest {
 protected:
  void SetUp() override {
    RefTest::SetUp();
    ResetHtCommonHooks();
    ResetNoteRichHooks();
    gOpt.Language = "ENG";
    AddVersion("KJV");
    Use(0);
  }
  void TearDown() override {
    ResetHtCommonHooks();
    ResetNoteRichHooks();
    HTSelect(0);
    gReps.Size = gReps.Size2 = 0;
    RefTest::TearDown();
  }
  // An active module of the code page without data files.
  TNotePtr Module(const std::string& name, std::uint8_t code, std::uint8_t codePage) {
    Add(name, code);
    Select(name);
    ctl().SetModuleCodePage(codePage);
    ctl().SetModuleFontTranslate(2);
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  }
};

TEST(VerseListExpansion, RangesExpandOnlyBetweenTwoVersesInOrder) {
  const struct {
    const char* what;
    TVerseListArray link, before, after;
  } cases[] = {
      {"range", {3, 10, 0, 15}, {0}, {6, 10, 11, 12, 13, 14, 15}},
      {"neighbours", {3, 10, 0, 11}, {0}, {2, 10, 11}},
      {"two ranges", {5, 1, 0, 3, 0, 5}, {0}, {5, 1, 2, 3, 4, 5}},
      {"appends", {1, 9}, {2, 7, 8}, {3, 7, 8, 9}},
      {"into an empty array", {2, 4, 5}, {}, {2, 4, 5}},
      {"count behind the array", {2, 4, 5}, {5, 7}, {3, 7, 4, 5}},
      {"leading 0", {2, 0, 5}, {0}, {1, 5}},
      {"trailing 0", {2, 5, 0}, {0}, {1, 5}},
      {"only 0", {1, 0}, {0}, {0}},
      {"two 0", {3, 0, 0, 5}, {0}, {1, 5}},
      {"end beyond the Bible", {3, 1, 0, INT_MAX}, {0}, {2, 1, INT_MAX}},
      {"wrapped end", {3, 1, 0, INT_MIN}, {0}, {2, 1, INT_MIN}},
      {"descending", {3, 15, 0, 10}, {0}, {2, 15, 10}},
      {"same verse", {3, 8, 0, 8}, {0}, {2, 8, 8}},
      {"version switches copied", {3, 31104, 0, 31110}, {0}, {2, 31104, 31110}},
      {"switch then range", {4, 31103, 5, 0, 7}, {0}, {4, 31103, 5, 6, 7}},
      {"last verse", {3, 31100, 0, 31102}, {0}, {3, 31100, 31101, 31102}},
      {"count beyond the list", {9, 10, 0, 12}, {0}, {3, 10, 11, 12}},
      {"no list", {-1}, {1, 3}, {1, 3}},
      {"empty list", {0}, {1, 3}, {1, 3}},
      {"nothing", {}, {1, 3}, {1, 3}},
  };
  for (const auto& c : cases) {
    Tht link;
    link.VerseList = c.link;
    TVerseListArray list = c.before;
    HTCOPY(list, link);
    EXPECT_EQ(list, c.after) << c.what;
  }
}

TEST_F(HtCommon, LinksWithTheWindowsDefaults) {
  const struct {
    const char* text;
    TNoteType type;
    TInt verse;
    TNotePtr ptr;
    bool parsed;
    TVerseListArray verses;
  } cases[] = {
      {"see 12", 2, -1, 0, true, {1, 12}},
      {"see note Gen.1.2", 2, -1, 0, true, {1, 2}},
      {"#Gen 1:1-3", 5, 7, 0, true, {3, 1, 0, 3}},
      {"#5", 5, 40, 0, true, {1, 36}},  // the window's verse is the context: Gen 2:5
      {"exec notepad", 8, -1, -1, true, {-1}},
      {"see topic nothing", 2, -1, 0, false, {-1}},
  };
  for (const auto& c : cases) {
    Use(0);
    Tht link;
    EXPECT_EQ(HTPARSE(c.text, link, c.type, c.verse, c.ptr), c.parsed) << c.text;
    if (c.parsed) {
      EXPECT_EQ(link.VerseList, c.verses) << c.text;
    }
  }
  // A note window's verse becomes the engine's current reference in the main version.
  Tht link;
  ASSERT_TRUE(HTPARSE("see 3", link, 4, 32, 0));
  EXPECT_EQ(gRef.Chapter, 2);
  EXPECT_EQ(gRef.Verse, 1);
}

TEST_F(HtCommon, EveryDisplayModeAndCodePageKeepsTheEscapeRowsButTheEditorsCopies) {
  std::vector<TNotePtr> modules;
  for (std::uint8_t cp = 0; cp <= 12; ++cp) modules.push_back(Module("Cp" + std::to_string(cp), 5, cp));
  std::vector<int> recordedModes;
  std::vector<std::pair<TNoteType, TNotePtr>> registered;
  HtCommonHooks().DisplayMode = [&](int mode) { recordedModes.push_back(mode); };
  NoteRichHooks().HTStrings = [&](TNoteType t, TNotePtr p, bool poetry) {
    EXPECT_FALSE(poetry);
    registered.emplace_back(t, p);
  };
  // Base rows of modes 0-3, and of the same modes for code pages 3 and 10.
  const std::uint16_t normal[] = {0x3A, 0x68, 0x69, 0xB8};
  const std::uint16_t narrow[] = {0x0A, 0x48, 0x49, 0x88};
  for (int mode = 0; mode <= 9; ++mode) {
    for (std::uint8_t cp = 0; cp <= 12; ++cp) {
      for (bool extra : {false, true}) {
        const bool narrowPage = cp == 3 || cp == 10;
        std::uint16_t want = 0;
        if (mode == 9) {
          want = 0x400;
        } else {
          if (mode <= 3) want = narrowPage ? narrow[mode] : normal[mode];
          if (mode >= 5 && mode <= 8) want = narrow[mode - 5];
          want |= extra ? 0x980 : 0x900;
          if (cp == 4) want &= static_cast<std::uint16_t>(~0x10);
        }
        recordedModes.clear();
        registered.clear();
        const TInt result = HTXTBOX(2, modules[cp], mode, 0x12340000, extra, 12, 10);
        const std::string where = "mode " + std::to_string(mode) + " code page " + std::to_string(cp) +
                                  (extra ? " extra" : "");
        EXPECT_EQ(result, static_cast<TInt>(0x12340000u | want)) << where;
        EXPECT_EQ(HTSelect(0), want) << where;
        EXPECT_EQ(recordedModes, std::vector<int>{mode}) << where;
        ASSERT_EQ(registered.size(), 1u) << where;
        EXPECT_EQ(registered[0], std::make_pair(TNoteType{2}, modules[cp])) << where;
        if (mode != 9) {
          EXPECT_NE(want & 0x800, 0) << where;
        }
      }
    }
  }
  EXPECT_EQ(HTXTBOX(2, modules[10], 0, 0, false, 12, 10), 0x90A);
  EXPECT_EQ(gReps.Size, 12);
  EXPECT_EQ(gReps.Size2, 10);
  HTXTBOX(2, modules[0], 1, 0, false, -1, 14);  // -1 keeps the last size
  EXPECT_EQ(gReps.Size, 12);
  EXPECT_EQ(gReps.Size2, 14);
  // A module the catalogue does not have reads as code page 0.
  EXPECT_EQ(HTXTBOX(3, 7, 0, 0, false, 12, 10), 0x93A);

  // Printing: the option record's sizes, display mode 4, mask 4; the previous mask comes back.
  gOpt.FontSize = 11;
  gOpt.FixedFontSize = 9;
  HTSelect(0x68);
  recordedModes.clear();
  EXPECT_EQ(HTPRT(2, modules[0]), 0x68);
  EXPECT_EQ(HTSelect(0), 4);
  EXPECT_EQ(recordedModes, std::vector<int>{4});
  EXPECT_EQ(gReps.Size, 11);
  EXPECT_EQ(gReps.Size2, 9);
}

TEST_F(HtCommon, TitlesOfEntryNumbers) {
  const TInt rom828 = RefToVrs(5, 0, "Rom 8:28");
  const struct {
    TNoteType type;
    TInt number;
    int style;  // 0: the default
    const char* title;
  } cases[] = {
      {0, 3056, 0, "3056"}, {1, 430, 0, "0430"}, {2, 12, 0, "12"},         {3, 12, 0, "before"},
      {4, 1, 0, "Ge 1:1"}, {5, rom828, 0, "Ro 8:28"}, {5, rom828, 10, "8:28"}, {9, 3, 0, "before"},
  };
  for (const auto& c : cases) {
    if (c.style != 0)
      HtCommonHooks().VerseReferenceFormat = [s = c.style] { return s; };
    else
      ResetHtCommonHooks();
    std::string title = "before";
    FmtTitle(0, c.type, 0, title, c.number);
    EXPECT_EQ(title, c.title) << int(c.type) << " " << c.number;
  }
}

TEST_F(HtCommon, DisplayFontMappingAndTypedText) {
  reftest::FixtureModule greekBible = reftest::StandardBible("Grk");
  greekBible.header.VersionStd.CodePage = 4;
  AddVersion("Grk", greekBible);
  std::string text = "a\x14" "b\x14";
  MapVerseToAnsiFont(5, 1, text);
  EXPECT_EQ(text, "a\xB6" "b\x14");  // only the first paragraph mark

  std::string typed;
  GetEditBoxText("  Gen 1:1 \t", typed);
  EXPECT_EQ(typed, "Gen 1:1");
}

TEST_F(HtCommon, FootnoteMarkers) {
  // Classes of the main version's table for the characters used below.
  ASSERT_EQ(IsCharType('1', 5, 0) & ~4, 0);
  ASSERT_EQ(IsCharType('x', 5, 0) & ~6, 0);
  ASSERT_NE(IsCharType('X', 5, 0) & 1, 0);
  const struct {
    const char* token;
    bool footnote;
  } cases[] = {{"{}", false},  {"{1}", true}, {"{12}", true}, {"{x}", true}, {"{1x}", true}, {"{X}", false}, {"{1X}", false},
               {"1}", false},  {"{1", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsFootNote(c.token, 5, 0), c.footnote) << c.token;
}

}  // namespace
