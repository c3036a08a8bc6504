// labels: unit perf search
// What the search and the verse decoder keep between calls: the hot-token verse rows follow
// the decoding options (a hot word inside a footnote counts only with footnotes shown), the
// work area holds its fill again wherever the last search wrote, the word texts kept per
// data set follow a new cache table and replay the word-list entry of their look-up, and the
// verses of every token, kept per decoding, answer as the check of each verse does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/msgs.h"
#include "support/modulebytes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

using namespace vrntest::modbytes;

namespace {

// Hot tokens 9 "and", 10 "in", 11 "the"; word records 257 beginning, 258 grace, 259 light,
// 260 the (no verse list, like the compiler's unindexed words), 261 truth, 262 truths (only in
// verse 5; its list also names verse 3, which a check of the text must drop). Verse 3 holds
// "the" only inside a footnote (between two 0 tokens).
FixtureModule RowsModule() {
  FixtureModule f;
  TVersionStd& v = f.header.VersionStd;
  v.StrongsNumbers = 0;
  f.strongs = false;
  f.strongsVerses.clear();
  f.hotTokens = {std::string(" +") + '\x1f', " +", " +,", " +.", "and", "in", "the"};
  f.words = {"beginning", "grace", "light", "the", "truth", "truths"};
  f.wordVerses = {{1}, {}, {3}, {}, {}, {3, 5}};
  f.verses = {{1, 10, 11, 257}, {258, 9, 261}, {259, 0, 11, 259, 0}};
  for (int verse = 4; verse <= 40; ++verse) {
    if (verse % 3 == 0)
      f.verses.push_back({261, 11, 258});
    else
      f.verses.push_back({258, 9, 261});
  }
  f.verses[4].push_back(262);
  for (int verse = 1; verse <= 40; ++verse) {
    const std::vector<int>& t = f.verses[static_cast<std::size_t>(verse - 1)];
    for (int w : {258, 261})
      if (std::find(t.begin(), t.end(), w) != t.end()) f.wordVerses[static_cast<std::size_t>(w - 257)].push_back(verse);
  }
  f.cache = {{259, 0, "light"}};
  return f;
}

class SearchRows : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;

  void SetUp() override {
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(vrntest::StandardMessageBodies()))),
              0);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = 0;
    const std::string folder = sandbox.Dir("rows");
    ASSERT_TRUE(WriteFolder(folder, RowsModule().Files()));
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    ASSERT_EQ(DoInit(5, 0, folder), 0);
    gCurrentMds->SegmentMask = 1;
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetVerseText();
    ResetSearch();
    gSearchArea.clear();
    gSearch = TSearch{};
    gTextArea = TTextArea{};
    gRef = TRef{};
    FinalMsgs();
    ResetMsgs();
  }
  static std::vector<int> Search(const std::string& query, std::uint8_t options, int phrase) {
    gCurrentMds->DisplayOptions = options;
    TVerseListArray list;
    EXPECT_EQ(DoSearch(query, list, static_cast<std::uint8_t>(phrase)), 0) << query;
    if (list.empty()) return {};
    return std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]);
  }
};

std::vector<int> Multiples(int of, std::vector<int> first) {
  for (int verse = 4; verse <= 40; ++verse)
    if (verse % of == 0) first.push_back(verse);
  return first;
}

TEST_F(SearchRows, HotWordsFollowTheDecodingOptions) {
  const std::vector<int> plain = Multiples(3, {1}), footnotes = Multiples(3, {1, 3});
  std::vector<int> truthWithoutThe = {2};
  for (int verse = 4; verse <= 40; ++verse)
    if (verse % 3 != 0) truthWithoutThe.push_back(verse);
  std::vector<int> all, allBut1, allBut3, withGrace;
  for (int verse = 1; verse <= 40; ++verse) {
    if (verse != 1) allBut1.push_back(verse);
    all.push_back(verse);
    if (verse != 3) allBut3.push_back(verse);
    if (verse == 2 || verse >= 4) withGrace.push_back(verse);
  }
  struct Case {
    const char* query;
    std::uint8_t options;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"the", 0, plain},
      {"the", 2, footnotes},
      {"the", 0, plain},  // the rows of the first decoding again
      {"light & the", 0, {}},
      {"light & the", 2, {3}},
      {"the grace", 2, Multiples(3, {})},
      {"truth ~ the", 0, truthWithoutThe},
      // Hot "the" and words with lists: the rows' verses, and the listed verses the rows lack
      // checked against the text.
      {"t*", 0, allBut3},
      {"t*", 2, all},
      {"t* & grace", 0, withGrace},
      {"grace | t*", 0, allBut3},
      // Words with lists alone: their lists are the answer (the header has no footnotes).
      {"truths", 0, {3, 5}},
      {"tr*", 0, allBut1},
  };
  // Checked verse by verse (the default for lists this small, and never), and through the
  // data set's token verses (always): the same answers.
  const TInt saved = gSearchTokenVersesFrom;
  for (const TInt from : {saved, TInt{INT_MAX}, TInt{0}})
    for (const Case& c : cases)
      for (int phrase : {0, 1}) {
        SCOPED_TRACE(std::string(c.query) + " options " + std::to_string(c.options) + (phrase ? " phrase" : " word") +
                     " token verses from " + std::to_string(from));
        gSearchTokenVersesFrom = from;
        EXPECT_EQ(Search(c.query, c.options, phrase), c.want);
      }
  EXPECT_EQ(gCurrentMds->WordKey, srch::DecodingKey(*gCurrentMds));  // the last checks went through them
  EXPECT_FALSE(gCurrentMds->WordStart.empty());
  gSearchTokenVersesFrom = saved;
}

TEST_F(SearchRows, WorkAreaHoldsItsFillAgainAfterEverySearch) {
  for (const char* query : {"the", "grace | truth", "grace & truth", "in the beginning", "the ... truth", "gr*",
                            "*th", "grace @2 light", "zzz"}) {
    SCOPED_TRACE(query);
    TVerseListArray list;
    DoSearch(query, list, 1);
    DoSearch(query, list, 0);
    SearchAreaInit();
    ASSERT_GT(gSearchArea.size(), 1u);
    EXPECT_EQ(gSearchArea[0], -1);
    std::size_t stale = 0;
    for (std::size_t i = 1; i < gSearchArea.size(); ++i) stale += gSearchArea[i] != kSearchAreaFill;
    EXPECT_EQ(stale, 0u);
  }
}

TEST_F(SearchRows, KeptWordTextsFollowTheCacheTableAndReplayTheirEntry) {
  TMds& m = *gCurrentMds;
  FindTok(259, true);
  EXPECT_EQ(m.CurrentWord, "light");
  LoadCacheTableImage(m, CacheTable({{259, 1, "Lamp"}}));
  FindTok(258, true);
  FindTok(259, true);
  EXPECT_EQ(m.CurrentWord, "Lamp");

  // A word from the word list leaves its entry, also when its text was kept.
  FindTok(261, true);
  const TWordIndexEntry truth = gWordIndexEntry;
  EXPECT_EQ(m.CurrentWord, "truth");
  FindTok(257, true);
  const TWordIndexEntry beginning = gWordIndexEntry;
  FindTok(261, true);
  EXPECT_EQ(m.CurrentWord, "truth");
  EXPECT_EQ(gWordIndexEntry.XrefOffset, truth.XrefOffset);
  EXPECT_EQ(gWordIndexEntry.XrefLength, truth.XrefLength);
  EXPECT_EQ(gWordIndexEntry.WordLength, truth.WordLength);
  EXPECT_EQ(gWordIndexEntry.TokenOffset, truth.TokenOffset);
  EXPECT_NE(beginning.TokenOffset, truth.TokenOffset);
}

}  // namespace
