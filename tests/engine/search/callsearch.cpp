// labels: unit search enginegaps
// The search half of the call layer over catalogued modules: word search and the saved
// search tested per verse (VerseSch, VerseHit), damaged saved searches answered 2, the codec
// work records apart from the search work area, the search range by keyword and per module,
// the word wheel's sound-alike walk and the fixed-fold system string routines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/search/callsearch.h"
#include "engine/codecs/crush.h"
#include "engine/enginestate.h"
#include "support/references_support.h"
#include "engine/text/versetext.h"
#include "engine/search/search.h"

namespace {

using reftest::RefTest;

class CallSearch : public RefTest {
 protected:
  void SetUp() override {
    RefTest::SetUp();
    AddVersion("Fix");  // verse v holds word record v mod 37; "grace" lists verses 2 and 40
    vrntest::modbytes::FixtureModule shortOne = reftest::StandardBible("Short");
    shortOne.header.VersionStd.NumberOfVerses = 40;
    shortOne.verses.resize(40);
    AddVersion("Short", shortOne);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  }
  void TearDown() override {
    ResetSearch();
    ResetCallSearch();
    gSearchArea.clear();
    RefTest::TearDown();
  }
};

// A verse the module cannot read is a failure shown once, not a verse without hits.
TEST_F(CallSearch, ADamagedVerseIsReportedNotAMiss) {
  vrntest::modbytes::FixtureModule damaged = reftest::StandardBible("Bad");
  damaged.verses[1] = {257 + 40000};  // verse 2: a word number past the word list
  const TNotePtr bad = AddVersion("Bad", damaged);
  TVerseListArray list;
  ASSERT_EQ(SearchWd(5, bad, 0, "grace", list), 0);  // from the word index alone
  ASSERT_EQ(list[0], 2);
  hooks.messages.shown.clear();
  std::string text;
  for (int mode : {0, 1}) {
    EXPECT_EQ(VerseSch(5, bad, 2, 0, text, list, 1, mode, true), kVerseSchTextFailed) << mode;
    EXPECT_EQ(VerseHit(5, bad, 2, list, 0), kVerseSchTextFailed) << mode;
  }
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("Getext1 - Word Number too large at 2"), std::string::npos)
      << hooks.messages.shown[0].text;
  EXPECT_EQ(VerseSch(5, bad, 40, 0, text, list, 1, 0, true), kVerseSchNoMatch);  // the verses around it still read
}

TEST_F(CallSearch, SavedSearchPerVerse) {
  TVerseListArray list;
  ASSERT_EQ(SearchWd(5, 0, 0, "grace", list), 0);
  ASSERT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 2);
  std::string text;
  EXPECT_EQ(VerseSch(5, 0, 2, 0, text, list, 1, 0, true), kVerseSchMatch);
  EXPECT_EQ(text, "");  // mode 0 builds no text
  EXPECT_EQ(VerseSch(5, 0, 40, 0, text, list, 1, 0, true), kVerseSchNoMatch);  // gracious
  EXPECT_EQ(VerseSch(5, 0, 0, 0, text, list, 1, 0, true), kVerseSchInvalid);
  EXPECT_EQ(VerseSch(5, 0, 2, 0, text, list, 1, 1, true), kVerseSchMatch);
  EXPECT_NE(text.find("\\!Ge 1:2\\!  \\_grace\\_"), std::string::npos) << text;
  EXPECT_EQ(VerseHit(5, 0, 2, list, 0), kVerseSchMatch);
  EXPECT_EQ(VerseHit(5, 0, 3, list, 0), kVerseSchNoMatch);
  // A damaged saved search never stops the window that shows it.
  for (std::size_t at : {std::size_t{0}, list.size() - 1, static_cast<std::size_t>(list[0] + 1)}) {
    TVerseListArray damaged = list;
    damaged[at] = 1 << 29;
    EXPECT_EQ(VerseSch(5, 0, 2, 0, text, damaged, 1, 0, true), kVerseSchNoMatch);
    EXPECT_EQ(VerseHit(5, 0, 2, damaged, 0), kVerseSchNoMatch);
  }
}

// A note or topic shows the lines of its hits, from the first one on (lines before it and
// between hits cut out); a Bible verse shows whole.
TEST_F(CallSearch, NoteHitsCutToTheirLines) {
  // Verse 5: "God" / "grace was light" / "said" / "grace" / "grain", each line ended by the
  // line mark the compiler writes (" +" + character 31), which a Bible version drops and a
  // note module keeps.
  vrntest::modbytes::FixtureModule lines;
  const int mark = lines.HotCode(std::string(" +") + '\x1f');
  lines.verses[4] = {258, mark, 259, 264, 262, mark, 263, mark, 259, mark, 261, mark};
  lines.wordVerses[2] = {5};  // grace
  auto notePtrOf = [&](TInt handle) {
    ctl().SetModuleHandle(handle);
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  };
  const TNotePtr bible = notePtrOf(AddVersion("Lines", lines));
  lines.header.VersionStd.ModuleCode = 4;  // topics: note n is record n + 1
  lines.header.VersionStd.NoteText = 1;
  lines.header.VersionExt.ModuleShortTitle = "Tpc";
  const std::string folder = sandbox.Dir("modules/Tpc");
  ASSERT_TRUE(reftest::WriteFolder(folder, lines.Files()));
  const TNotePtr topics = notePtrOf(Add("Tpc", 4, folder, 1));
  struct Case {
    TNoteType noteType;
    TNotePtr notePtr;
    std::vector<const char*> shown, cut;
  };
  const Case cases[] = {
      {5, bible, {"God", "said", "grain"}, {}},
      {2, topics, {"grain"}, {"God", "said"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.noteType));
    TVerseListArray list;
    ASSERT_EQ(SearchWd(c.noteType, c.notePtr, 0, "grace", list), 0);
    ASSERT_EQ(list[0], 1);
    ASSERT_EQ(list[1], 5);
    std::string text;
    ASSERT_EQ(VerseSch(c.noteType, c.notePtr, 5, 0, text, list, 1, 1, true), kVerseSchMatch);
    const std::size_t first = text.find("\\_grace\\_ was light");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("\\_grace\\_", first + 1), std::string::npos) << text;
    for (const char* word : c.shown) EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    for (const char* word : c.cut) EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
  }
}

TEST_F(CallSearch, CodecsKeepTheirOwnWorkRecords) {
  TVerseListArray list;
  ASSERT_EQ(SearchWd(5, 0, 0, "grace", list), 0);
  std::string text;
  ASSERT_EQ(VerseSch(5, 0, 2, 0, text, list, 1, 0, true), kVerseSchMatch);
  const auto area = gSearchArea;
  std::string source(5000, 'a');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + (i * 7 % 13));
  auto compress = [&](bool searchBetween) {
    Crush_I();
    std::vector<std::uint8_t> out(8000);
    int done = 0, written = 0;
    while (true) {
      int in = std::min<int>(700, static_cast<int>(source.size()) - done), room = 600;
      const bool final = done + in >= static_cast<int>(source.size());
      const int r = Crush_W(reinterpret_cast<const std::uint8_t*>(source.data()) + done, in, out.data() + written, final, room);
      done += in;
      written += room;
      if (searchBetween) EXPECT_EQ(VerseSch(5, 0, 2, 0, text, list, 1, 0, true), kVerseSchMatch);
      if (r == kCrushDone) break;
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
  };
  const std::vector<std::uint8_t> plain = compress(false);
  EXPECT_EQ(gSearchArea, area);  // the live search is untouched
  EXPECT_EQ(compress(true), plain);
  // And it expands back.
  Expand_I();
  std::vector<std::uint8_t> back(6000);
  int in = static_cast<int>(plain.size()), out = static_cast<int>(back.size());
  EXPECT_EQ(Expand_W(plain.data(), in, back.data(), true, out), kCrushDone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data()), static_cast<std::size_t>(out)), source);
  int big = 70000, room = 10;
  EXPECT_EQ(Crush_W(plain.data(), big, back.data(), true, room), -1);
  EXPECT_EQ(VBCRC("123456789", 9, 0), VBCRC("123456789", 9, 0));
  EXPECT_EQ(VBCRC("x", 70000, 0), 0);
}

TEST_F(CallSearch, SearchRange) {
  TInt first = 0, last = 0;
  ASSERT_TRUE(SearchRg(5, 0, "o", "bible old new", first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 23145);
  ASSERT_TRUE(SearchRg(5, 0, "NE", "bible old new", first, last));
  EXPECT_EQ(first, 23146);
  EXPECT_EQ(last, 31102);
  ASSERT_TRUE(SearchRg(5, 0, "bib", "bible old new", first, last));
  EXPECT_EQ(gSearch.RangeStart, 1);
  EXPECT_EQ(gSearch.RangeEnd, 31102);
  // Searching a short module keeps the range of the next Bible search.
  TVerseListArray list;
  ASSERT_EQ(SearchWd(5, 1, 0, "grace", list), 0);
  EXPECT_EQ(gSearch.RangeEnd, 31102);
  ASSERT_EQ(SearchWd(5, 0, 0, "beginning", list), 0);
  EXPECT_EQ(gSearch.RangeEnd, 31102);
}

TEST_F(CallSearch, WordWheel) {
  std::string word = "grace";
  ASSERT_EQ(WordSX(5, 0, word, true), 0);
  EXPECT_EQ(word, "G");
  ASSERT_EQ(WordSX(5, 0, word, false), 0);
  EXPECT_EQ(word, "Grace");    // God, Gracious and Grain sound otherwise
  EXPECT_EQ(WordSX(5, 0, word, false), 2);  // Light
}

TEST(SysStrings, FixedFold) {
  EXPECT_EQ(SysCompare("Grace", "gRACE"), 0);
  EXPECT_LT(SysCompare("a", "B"), 0);
  EXPECT_GT(SysCompare("ab", "a"), 0);
  EXPECT_EQ(SysUpper("\xe9t\xe9 \x9a\xff"), "\xc9T\xc9 \x8a\x9f");
  EXPECT_EQ(SysLower("\xc9T\xc9 \xd7"), "\xe9t\xe9 \xd7");
  EXPECT_GT(FreeSpace("/"), 0);
  EXPECT_EQ(FreeSpace("/no/such/folder/"), -1);
}

}  // namespace
