// labels: unit search
// The full-text search over small modules built here from word lists: every query form
// compared with a brute-force scan of the same verses (words, wildcards, phrases with gaps,
// operators, Strong's numbers, unindexed words), the hit marks of a verse, the saved state
// round trip and each damage of a saved state rejected, the sized work area, the hot-token
// bound and the search range kept per search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/search/search.h"
#include "engine/search/callsearch.h"
#include "engine/text/versetext.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "fuzz/search_fuzz.h"
#include "support/modulebytes.h"
#include "support/msgfixture.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/searchscan.h"

using namespace vrntest::modbytes;

namespace {

constexpr int kBase = 23900;  // StrongsBase
constexpr int kVerses = 40, kFirstNT = 21;

// One verse: words (lower case; a leading '^' capitalises), "," a comma, digits Strong's
// numbers (Hebrew in verses before kFirstNT, Greek after).
using Verse = std::vector<std::string>;

std::vector<Verse> Corpus() {
  const std::vector<std::string> vocabulary = {"love", "loved", "lovely", "live", "lives", "grace", "truth",
                                               "beginning", "god", "lord", "said", "seth", "saith", "goeth",
                                               "word", "one", "another", "lavish", "verily", "i", "say", "were"};
  std::vector<Verse> verses;
  unsigned seed = 7;
  auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int v = 1; v <= kVerses; ++v) {
    Verse words;
    const int n = 4 + static_cast<int>(next() % 7);
    for (int i = 0; i < n; ++i) {
      const unsigned r = next() % 40;
      std::string w = r < 8 ? std::vector<std::string>{"the", "and", "in", "of", "the", "the", "that", "and"}[r]
                            : vocabulary[(r - 8) % vocabulary.size()];
      if (i == 0) w = "^" + w;
      words.push_back(w);
      if (next() % 6 == 0) words.push_back(",");
      if (next() % 5 == 0) words.push_back(std::to_string(1 + next() % 3 == 1 ? 430 : 1 + next() % 40));
    }
    verses.push_back(words);
  }
  // Fixed verses for the phrase cases.
  verses[0] = {"^in", "the", "beginning", "god", "430", "said"};
  verses[1] = {"^verily", ",", "verily", ",", "i", "say", "love", "one", "another"};
  verses[2] = {"^in", "beginning", "was", "the", "word"};
  verses[24] = {"^verily", "verily", "i", "say", "grace", "and", "truth", "430"};
  verses[25] = {"^love", "one", "another", "in", "truth", "were"};
  return verses;
}

std::string Bare(const std::string& w) { return w[0] == '^' ? w.substr(1) : w; }
bool IsNumber(const std::string& w) { return std::isdigit(static_cast<unsigned char>(w[0])) != 0; }

// The module of the corpus: hot tokens the punctuation and five frequent words (fewer than
// 123, so the upper codes stay empty), "the" and "of" without verse lists, like the words the
// compiler leaves unindexed.
struct SearchModule {
  std::vector<Verse> verses = Corpus();
  FixtureModule f;
  std::map<std::string, int> hot, record;

  SearchModule() {
    f.header.VersionStd.NumberOfVerses = kVerses;
    f.header.VersionStd.FirstNTVerse = kFirstNT;
    f.header.VersionStd.StrongsBase = kBase;
    f.hotTokens = {"  ,", "and", "in", "that", "the", "were"};
    for (std::size_t i = 0; i < f.hotTokens.size(); ++i) hot[f.hotTokens[i]] = 5 + static_cast<int>(i);
    std::set<std::string> words;
    for (const Verse& v : verses)
      for (const std::string& w : v)
        if (w != "," && !IsNumber(w)) words.insert(Bare(w));
    f.words.assign(words.begin(), words.end());
    f.wordVerses.assign(f.words.size(), {});
    for (std::size_t i = 0; i < f.words.size(); ++i) record[f.words[i]] = 257 + static_cast<int>(i);
    f.strongsVerses.clear();
    f.verses.clear();
    f.cache.clear();
    for (int v = 1; v <= kVerses; ++v) {
      std::vector<int> tokens;
      for (const std::string& w : verses[v - 1]) {
        if (w == ",") {
          tokens.push_back(hot["  ,"]);
        } else if (IsNumber(w)) {
          tokens.push_back(kBase + std::stoi(w));
          auto& list = f.strongsVerses[std::stoi(w)];
          if (list.empty() || list.back() != v) list.push_back(v);
        } else {
          const std::string b = Bare(w);
          if (w[0] == '^') tokens.push_back(1);
          tokens.push_back(hot.count(b) ? hot[b] : record[b]);
          auto& list = f.wordVerses[static_cast<std::size_t>(record[b] - 257)];
          if (b != "the" && b != "of" && (list.empty() || list.back() != v)) list.push_back(v);
        }
      }
      f.verses.push_back(tokens);
    }
  }
};

// ---- Brute force --------------------------------------------------------------------------------

std::vector<int> Scan(const std::vector<Verse>& verses, const std::string& query, bool phrase, int first = 1,
                      int last = kVerses) {
  std::vector<vrntest::ScanVerse> scan;
  for (const Verse& v : verses) {
    vrntest::ScanVerse s;
    for (const std::string& w : v)
      if (IsNumber(w))
        s.numbers.push_back(std::stoi(w));
      else if (w != ",")
        s.words.push_back(Bare(w));
    scan.push_back(s);
  }
  return vrntest::ScanQuery(scan, query, phrase, first, last, kFirstNT, true);
}

// ---- Fixture ------------------------------------------------------------------------------------

class Search : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  int folders = 0;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = 0;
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
  void Open(const SearchModule& module) {
    const std::string folder = sandbox.Dir("m" + std::to_string(++folders));
    ASSERT_TRUE(WriteFolder(folder, module.f.Files()));
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    ASSERT_EQ(DoInit(5, 0, folder), 0);
    gCurrentMds->SegmentMask = 1;
  }
  static std::vector<int> Verses(const TVerseListArray& list) {
    return std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]);
  }
  // The marked words of the decoded verse, in order (Strong's numbers as digits).
  static std::vector<std::string> Marked(const SearchModule& m) {
    std::vector<std::string> out;
    std::map<int, std::string> names;
    for (const auto& [w, t] : m.hot) names[t] = w;
    for (const auto& [w, t] : m.record) names[t] = w;
    for (TInt i = 1; i <= gTextArea.VerseData[0]; ++i)
      if (gTextArea.VerseMarkers[static_cast<std::size_t>(i)]) {
        const TInt t = gTextArea.VerseData[static_cast<std::size_t>(i)];
        out.push_back(t >= kBase ? std::to_string(t - kBase) : names[t]);
      }
    return out;
  }
};

// ---- Queries against the scan -----------------------------------------------------------------

TEST_F(Search, QueriesEqualTheScan) {
  SearchModule m;
  Open(m);
  const char* queries[] = {"grace", "Grace", "GRACE", "grace & truth", "grace | truth", "grace ~ truth", "grace @2 truth",
                           "grace @ truth", "grace @0 truth", "grace @99 truth", "grace @x truth", "in beginning",
                           "the beginning", "in the beginning", "love one another", "in ... beginning",
                           "in * beginning", "lov*", "*eth", "*ord*", "l?ve", "?ove", "the", "truth ~ the", "th*",
                           "s*", "of the", "verily verily i say", "verily, verily, I say", "were", "love were",
                           "grace & truth | love ~ said", "said & the | lord"};
  for (const char* q : queries) {
    for (std::uint8_t phrase : {0, 1}) {
      SCOPED_TRACE(std::string(q) + (phrase ? " (phrase)" : " (word)"));
      TVerseListArray list;
      ASSERT_EQ(DoSearch(q, list, phrase), 0) << SearchErrorText();
      EXPECT_EQ(Verses(list), Scan(m.verses, q, phrase != 0));
      // Every hit verse satisfies the saved search and marks some word.
      for (int v : Verses(list)) {
        SrchLoad(list, true);
        Getext(v);
        EXPECT_GT(CheckTxt(), 0) << v;
      }
    }
  }
}

TEST_F(Search, TwoWordPhrasesAreVerified) {
  SearchModule m;
  Open(m);
  TVerseListArray words, phrase;
  ASSERT_EQ(DoSearch("in beginning", words, 0), 0);
  ASSERT_EQ(DoSearch("in beginning", phrase, 1), 0);
  EXPECT_EQ(Verses(phrase), Scan(m.verses, "in beginning", true));
  EXPECT_EQ(Verses(phrase).front(), 3);
  EXPECT_GT(words[0], phrase[0]);  // verse 1 holds both words, not as a phrase
}

TEST_F(Search, UnindexedWordsStandForEveryVerse) {
  SearchModule m;
  Open(m);
  TVerseListArray list;
  ASSERT_EQ(DoSearch("the", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "the", false));
  EXPECT_FALSE(Verses(list).empty());
  ASSERT_EQ(DoSearch("truth ~ the", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "truth ~ the", false));
  ASSERT_EQ(DoSearch("of the", list, 1), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "of the", true));
}

TEST_F(Search, StrongsNumbers) {
  SearchModule m;
  Open(m);
  TVerseListArray list;
  ASSERT_EQ(DoSearch("0430", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "0430", false));
  EXPECT_EQ(Verses(list).front(), 1);
  ASSERT_EQ(DoSearch("430", list, 0), 0);  // Greek: the New Testament only
  EXPECT_EQ(Verses(list), Scan(m.verses, "430", false));
  for (int v : Verses(list)) EXPECT_GE(v, kFirstNT);
  EXPECT_EQ(gCurrentMds->DisplayOptions & 1, 0);  // display options put back
  // The saved state turns Strong's numbers on to mark the number.
  ASSERT_EQ(DoSearch("0430", list, 0), 0);
  SrchLoad(list, true);
  EXPECT_EQ(gCurrentMds->DisplayOptions & 1, 1);
  Getext(1);
  EXPECT_EQ(CheckTxt(), 1);
  EXPECT_EQ(Marked(m), std::vector<std::string>{"430"});
  // Numbers that are no Strong's numbers go to the word list.
  for (const char* q : {"9000", "2717"}) {
    EXPECT_EQ(DoSearch(q, list, 0), kSearchNoWord) << q;
    EXPECT_EQ(SearchErrorText(), q);
  }
}

TEST_F(Search, ResultsAndEdgeQueries) {
  SearchModule m;
  Open(m);
  TVerseListArray list{5, 1, 2, 3, 4, 5};
  EXPECT_EQ(DoSearch("grace zzz", list, 0), kSearchNoWord);
  EXPECT_EQ(SearchErrorText(), "zzz");
  EXPECT_EQ(list[0], 5);  // the list of a failed search is left alone
  struct Case {
    const char* query;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"", {}}, {",;!", {}}, {"& grace", Scan(m.verses, "grace", false)}, {"grace |", Scan(m.verses, "grace", false)},
      {"grace & & truth", Scan(m.verses, "grace & truth", false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ASSERT_EQ(DoSearch(c.query, list, 0), 0);
    EXPECT_EQ(Verses(list), c.expected);
    EXPECT_EQ(SearchErrorText(), "");
  }
  // A range: a word of the Old Testament only searched in the New.
  gSearch.RangeStart = kFirstNT;
  gSearch.RangeEnd = kVerses;
  ASSERT_EQ(DoSearch("beginning", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "beginning", false, kFirstNT, kVerses));
  ASSERT_EQ(DoSearch("the", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "the", false, kFirstNT, kVerses));
  // The range end beyond the module is cut for the search only.
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = 31102;
  ASSERT_EQ(DoSearch("grace", list, 0), 0);
  EXPECT_EQ(Verses(list), Scan(m.verses, "grace", false));
  EXPECT_EQ(gSearch.RangeEnd, 31102);
}

// ---- Marks --------------------------------------------------------------------------------------

TEST_F(Search, MarksOfAVerse) {
  SearchModule m;
  Open(m);
  struct Case {
    const char* query;
    std::uint8_t phrase;
    int verse;
    std::vector<std::string> marked;
  };
  const Case cases[] = {
      {"in the beginning", 1, 1, {"in", "the", "beginning"}},
      {"in ... beginning", 1, 3, {"in", "beginning"}},
      {"verily verily i say", 1, 2, {"verily", "verily", "i", "say"}},  // across the commas
      {"love one another", 1, 26, {"love", "one", "another"}},
      {"were", 0, 26, {"were"}},  // the last hot token of a short table
      {"grace & truth", 0, 25, {"grace", "truth"}},
      {"lov*", 0, 26, {"love"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    TVerseListArray list;
    ASSERT_EQ(DoSearch(c.query, list, c.phrase), 0);
    ASSERT_NE(std::find(list.begin() + 1, list.begin() + 1 + list[0], c.verse), list.begin() + 1 + list[0]);
    SrchLoad(list, true);
    Getext(c.verse);
    EXPECT_GT(CheckTxt(), 0);
    EXPECT_EQ(Marked(m), c.marked);
  }
}

// ---- Saved state --------------------------------------------------------------------------------

TEST_F(Search, SavedStateRoundTripAndOldNodes) {
  SearchModule m;
  Open(m);
  TVerseListArray list;
  ASSERT_EQ(DoSearch("love one another", list, 1), 0);
  const TInt n = list[0];
  ASSERT_EQ(list[n + 1], 8 * gSearch.NodeCount + 1);
  EXPECT_EQ(list[n + 2], 1);
  // The last node comes first; node 1 lies last, linked as in the standard area.
  ASSERT_EQ(gSearch.NodeCount, 3);
  EXPECT_EQ(list[n + 3], 0);
  EXPECT_EQ(list[list.size() - 8], 31102 - 16);
  Getext(26);
  const TInt hits = CheckTxt();
  const std::vector<std::string> marked = Marked(m);
  SearchAreaInit();  // the live search gone
  SrchLoad(list, true);
  Getext(26);
  EXPECT_EQ(CheckTxt(), hits);
  EXPECT_EQ(Marked(m), marked);
  // A node saved by an older version (no check value) converts and marks the same words.
  TVerseListArray old = list;
  for (TInt k = 0; k < gSearch.NodeCount; ++k) {
    TInt* r = old.data() + n + 3 + 8 * k;
    const TInt offset = r[5], bytes = r[6];
    r[5] = offset & 0xFFFF;
    r[6] = offset & static_cast<TInt>(0xFFFF0000);
    r[7] = bytes;
  }
  SrchLoad(old, true);
  Getext(26);
  EXPECT_EQ(CheckTxt(), hits);
  EXPECT_EQ(Marked(m), marked);
}

TEST_F(Search, DamagedSavedStatesAreRejected) {
  SearchModule m;
  Open(m);
  TVerseListArray good;
  ASSERT_EQ(DoSearch("grace truth", good, 0), 0);
  const TInt n = good[0];
  const std::size_t node = static_cast<std::size_t>(n + 3);
  struct Case {
    const char* what;
    std::function<void(TVerseListArray&)> damage;
  } cases[] = {
      {"empty list", [](TVerseListArray& l) { l.clear(); }},
      {"negative count", [](TVerseListArray& l) { l[0] = -3; }},
      {"count past the list", [](TVerseListArray& l) { l[0] = static_cast<TInt>(l.size()); }},
      {"node count not 8k + 1", [&](TVerseListArray& l) { l[n + 1] += 3; }},
      {"nodes past the list", [&](TVerseListArray& l) { l[n + 1] += 8; }},
      {"nodes past the room", [&](TVerseListArray& l) { l[n + 1] = 8 * 4000 + 1; l.resize(l.size() + 8 * 4000, 0); }},
      {"check value and old form out of range", [&](TVerseListArray& l) { l[node + 7] = 5; l[node + 1] = 0; }},
      {"low above high", [&](TVerseListArray& l) { l[node + 1] = l[node + 2] + 1; }},
      {"token past the module", [&](TVerseListArray& l) { l[node + 2] = 1 << 30; }},
      {"low 0 without gap bound", [&](TVerseListArray& l) { l[node + 1] = 0; }},
      {"offset past Xref.Dat", [&](TVerseListArray& l) { l[node + 5] = 1 << 30; }},
      {"negative length", [&](TVerseListArray& l) { l[node + 6] = -1; }},
      {"length past Xref.Dat", [&](TVerseListArray& l) { l[node + 6] = 0x7FFFFFF0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVerseListArray list = good;
    c.damage(list);
    EXPECT_EQ(vrntest::RaisedText([&] { SrchLoad(list, true); }), kRelocationError);
  }
  // Stored links are ignored: the nodes are relinked in saved order.
  TVerseListArray relinked = good;
  for (TInt k = 0; k < gSearch.NodeCount; ++k) relinked[static_cast<std::size_t>(n + 3 + 8 * k)] = 12345;
  SrchLoad(relinked, true);
  Getext(25);
  EXPECT_GT(CheckTxt(), 0);
}

TEST_F(Search, ArbitrarySavedStatesNeverLeaveTheList) {
  // Random tails, and the good state with one integer changed at a time.
  SearchModule m;
  Open(m);
  TVerseListArray good;
  ASSERT_EQ(DoSearch("love one another", good, 1), 0);
  std::mt19937 random(5);
  auto bytes = [](const TVerseListArray& l, std::uint16_t words) {
    std::string b(3, '\0');
    b[0] = static_cast<char>(words & 0xFF);
    b[1] = static_cast<char>(words >> 8);
    b[2] = 1;
    b.append(reinterpret_cast<const char*>(l.data()), l.size() * 4);
    return b;
  };
  for (int round = 0; round < 2000; ++round) {
    TVerseListArray l = good;
    l[random() % l.size()] = static_cast<TInt>(random() % 3 == 0 ? random() : random() % 64);
    if (round % 5 == 0) l.resize(random() % (l.size() + 1));
    const std::string b = bytes(l, static_cast<std::uint16_t>(random()));
    ASSERT_TRUE(srchfuzz::SrchLoadArbitrary(reinterpret_cast<const std::uint8_t*>(b.data()), b.size())) << round;
  }
  // The fuzz target's seeds: result lists the search wrote over the fixture module.
  const std::vector<std::string> seeds = srchfuzz::Seeds();
  EXPECT_GE(seeds.size(), 20u);
  for (const std::string& s : seeds)
    EXPECT_TRUE(srchfuzz::SrchLoadArbitrary(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

// ---- Work area ----------------------------------------------------------------------------------

TEST_F(Search, WorkAreaSizedForTheModule) {
  // A module of 31,200 verses: a union of 31,102 verses needs both lists and the result.
  SearchModule m;
  m.f.listSize = 67;
  m.f.header.VersionStd.NumberOfVerses = 31200;
  m.f.header.VersionStd.FirstNTVerse = 23146;
  std::vector<int> zeal, zebra;
  for (int v = 1; v <= 20000; ++v) zeal.push_back(v);
  for (int v = 20001; v <= 31102; ++v) zebra.push_back(v);
  m.f.words.push_back("zeal");
  m.f.words.push_back("zebra");
  m.f.words.push_back("zero");
  m.f.wordVerses.push_back(zeal);
  m.f.wordVerses.push_back(zebra);
  m.f.wordVerses.push_back({31103});
  const int z = 257 + static_cast<int>(m.f.words.size()) - 3;
  for (int v = kVerses + 1; v <= 31200; ++v) m.f.verses.push_back({v <= 20000 ? z : v <= 31102 ? z + 1 : z + 2});
  Open(m);
  TVerseListArray list;
  ASSERT_EQ(DoSearch("zeal | zebra", list, 0), 0);
  EXPECT_EQ(list[0], 31102);
  ASSERT_EQ(DoSearch("zea* zeb*", list, 0), 0);
  EXPECT_EQ(list[0], 0);
  EXPECT_GE(gSearchArea.size(), 5u * 31200);
  // A list of more than 31,102 verses is still refused.
  EXPECT_EQ(DoSearch("ze*", list, 0), kSearchListTooLong);
  EXPECT_EQ(DoSearch("zeal | zebra | zero", list, 0), kSearchListTooLong);
}

}  // namespace
