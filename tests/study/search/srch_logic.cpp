// labels: unit study searchui partdetails
// The search dialog's rules without widgets: the range model's clicks, buttons and OK text
// over a small versification, the range-control groups, the capital-word rule, the
// word-wheel replacement, the module list's order and filters, and the search run's
// outcomes over a fake engine.
#include <gtest/gtest.h>

#include "foundation/vrntypes.h"
#include "study/search/searchengine.h"
#include "study/search/searchhooks.h"
#include "study/passages/setranges.h"
#include "study/search/srch.h"

namespace {

// Three books: Aa (2 chapters of 3 and 2 verses), Bb (1 chapter of 4), Cc (2 chapters of 1
// and 5); the New Testament begins at Cc 1:1 (verse 10 of 15).
class Version : public TRangeVersion {
 public:
  int BookCount() const override { return 3; }
  TInt BookChapterIndex(int b) const override { return std::vector<TInt>{0, 2, 3, 5}.at(b); }
  TInt VersesPerChapter(TInt c) const override { return std::vector<TInt>{0, 3, 2, 4, 1, 5}.at(c); }
  std::string BookName(int b) const override { return std::vector<std::string>{"Alpha", "Beta", "Gamma"}.at(b); }
  std::string BookAbr(int b) const override { return std::vector<std::string>{"Aa", "Bb", "Cc"}.at(b); }
  TInt VerseCount() const override { return 15; }
  TInt FirstNTVerse() const override { return 10; }
};

TEST(RangeModel, VerseNumbersAndSidesAgree) {
  Version v;
  TRangeModel m(v);
  for (TInt n = 1; n <= 15; ++n) EXPECT_EQ(m.VerseOf(m.SideOf(n)), n) << n;
  EXPECT_EQ(m.SideOf(6), (TRangeSide{1, 0, 0}));
  EXPECT_EQ(m.SideOf(15), (TRangeSide{2, 1, 4}));
  EXPECT_EQ(m.Chapters(2), 2);
  EXPECT_EQ(m.Verses(2, 1), 5);
}

TEST(RangeModel, ResolveAndTheClickRules) {
  Version v;
  struct Case {
    const char* what;
    TInt first, last;
    bool ok;
    std::function<void(TRangeModel&)> act;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"unresolved text opens at the first verse", 0, 0, false, nullptr, "Aa 1:1 - Aa 1:1"},
      {"an end before the start becomes the start", 8, 4, true, nullptr, "Bb 1:3 - Bb 1:3"},
      {"a start book after the end moves the end to that book's end", 1, 2, true,
       [](TRangeModel& m) { m.FromBookClick(2); }, "Cc 1:1 - Cc 2:5"},
      {"an end book before the start moves the start to that book's beginning", 10, 12, true,
       [](TRangeModel& m) { m.ToBookClick(1); }, "Bb 1:1 - Bb 1:4"},
      {"an end book after the start keeps the start", 2, 2, true, [](TRangeModel& m) { m.ToBookClick(2); },
       "Aa 1:2 - Cc 2:5"},
      {"a start chapter after the end chapter in one book moves the end", 1, 2, true,
       [](TRangeModel& m) { m.FromChapterClick(1); }, "Aa 2:1 - Aa 2:2"},
      {"an end chapter before the start chapter moves the start", 4, 5, true,
       [](TRangeModel& m) { m.ToChapterClick(0); }, "Aa 1:1 - Aa 1:3"},
      {"verse clicks have no rule of their own; OK puts the end on the start", 3, 3, true,
       [](TRangeModel& m) { m.ToVerseClick(0); }, "Aa 1:3 - Aa 1:3"},
      {"whole Bible", 5, 5, true, [](TRangeModel& m) { m.RangeBibleClick(); }, "Aa 1:1 - Cc 2:5"},
      {"Old Testament", 5, 5, true, [](TRangeModel& m) { m.RangeOTClick(); }, "Aa 1:1 - Bb 1:4"},
      {"New Testament", 5, 5, true, [](TRangeModel& m) { m.RangeNTClick(); }, "Cc 1:1 - Cc 2:5"},
  };
  for (const Case& c : cases) {
    TRangeModel m(v);
    m.Resolve(c.ok, c.first, c.last);
    if (c.act) c.act(m);
    EXPECT_EQ(m.OkText(), c.text) << c.what;
  }
}

TEST(SearchRules, RangeControlGroups) {
  struct Case {
    std::vector<std::uint8_t> codes;
    bool enabled;
  } cases[] = {
      {{}, true},          {{0}, true},          {{0, 6}, true},     {{1, 11}, true},      {{0 | 0x80}, true},
      {{0, 1}, false},     {{0, 11}, false},     {{0, 3}, false},    {{3}, false},         {{11, 3}, false},
      {{21, 7, 6}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Srch::RangeControlsEnabled(c.codes), c.enabled) << c.codes.size();
}

TEST(SearchRules, CapitalWordRule) {
  for (const char* q : {"LOGOS", "the LOGOS", "a*THEOS", "x|ABC", "in~G"}) EXPECT_TRUE(Srch::HasCapitalWord(q)) << q;
  for (const char* q : {"Logos", "logos", "", "  ", "LOGOS1", "LOGos"}) EXPECT_FALSE(Srch::HasCapitalWord(q)) << q;
}

TEST(SearchRules, WordWheelReplacement) {
  struct Case {
    const char* query;
    const char* missing;
    const char* replacement;
    bool found;
    const char* result;
  } cases[] = {
      // The text keeps the blank before the word and adds one: harmless to the query parser.
      {"lovve", "lovve", "love", true, "love"},
      {" god lovve the lovve ", "lovve", "love", true, "god  love the lovve"},
      {"lovve* world", "lovve", "love", false, ""},
      {"god & lovve", "lovve", "love", true, "god &  love"},
      {"Lovve", "lovve", "love", false, ""},
      {"lovve", "", "love", false, ""},
      {"lovve", "lovve", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Srch::ReplaceMissingWord(c.query, c.missing, c.replacement, out), c.found) << c.query;
    if (c.found) EXPECT_EQ(out, c.result) << c.query;
  }
}

TEST(SearchRules, ModuleListOrderAndFilters) {
  using Srch::TModuleEntry;
  const std::vector<TModuleEntry> catalogue = {
      {"Top", "Topics", 2, 0, true, 1, 3},      {"KJV", "King James", 5, 0, true, 1, 0},
      {"Grk", "Greek", 0, 0, true, 1, 3},       {"Nts", "Notes", 4, 0, true, 1, 6},
      {"&Ins", "Install", 4, 1, true, 1, 6},    {"Txt", "Text notes", 4, 2, true, 0, 6},
      {"Heb", "Hebrew", 1, 0, false, 1, 3},     {"KJVS", "Strong's", 5, 1, true, 1, 0},
  };
  auto abrs = [](const Srch::TModuleList& l) {
    std::vector<std::string> out;
    for (const auto& m : l.items) out.push_back(m.abr);
    return out;
  };
  Srch::TModuleList all = Srch::BuildModuleList(catalogue, false, 1, 12, -1);
  EXPECT_EQ(abrs(all), (std::vector<std::string>{"KJV", "KJVS", "Nts", "Grk", "Top"}));
  EXPECT_EQ(all.current, 1);  // the main version
  Srch::TModuleList bibles = Srch::BuildModuleList(catalogue, true, 0, 4, 0);
  EXPECT_EQ(abrs(bibles), (std::vector<std::string>{"KJV", "KJVS"}));
  EXPECT_EQ(bibles.current, 0);
  EXPECT_EQ(Srch::BuildModuleList(catalogue, false, 0, 4, 0).current, 2);  // the result module
  EXPECT_EQ(Srch::BuildModuleList(catalogue, false, 0, 5, 1).current, 1);

  TStringList remembered = {"KJV", "Old", "KJVS", "Gone"};
  std::vector<std::string> asked;
  Srch::DropInactiveModules(remembered, [&](const std::string& a) {
    asked.push_back(a);
    return a.rfind("KJV", 0) == 0;
  });
  EXPECT_EQ(remembered, (TStringList{"KJV", "KJVS"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"Gone", "KJVS", "Old", "KJV"}));
}

TEST(SearchRules, PickUpText) {
  Srch::TSearchBoxFacts box;
  auto token = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  EXPECT_EQ(Srch::PickUpText(box, token), "");
  box.present = true;
  box.selected = "  in the beginning ";
  EXPECT_EQ(Srch::PickUpText(box, token), "in the beginning");
  box.selected.clear();
  box.text = "God so loved the world";
  box.caret = 9;
  EXPECT_EQ(Srch::PickUpText(box, token), "");  // not placed with the left button
  box.leftButton = true;
  EXPECT_EQ(Srch::PickUpText(box, token), "loved");
  EXPECT_TRUE(Srch::FitsSearchBox(std::string(39, 'a')));
  EXPECT_FALSE(Srch::FitsSearchBox(std::string(40, 'a')));
}

// An engine that answers each search with a scripted result.
class FakeEngine : public Srch::TSearchEngine {
 public:
  std::vector<int> results;
  std::vector<std::string> queries;
  int codePage = 0;
  TInt first = 5, last = 9;
  int SearchWd(TNoteType, TNotePtr, std::uint8_t, const std::string& q, TVerseListArray& l) override {
    queries.push_back(q);
    const int r = results.at(queries.size() - 1);
    if (r == 0 && q != "none") l = {2, 7, 8};
    return r;
  }
  int SearchPh(TNoteType t, TNotePtr p, std::uint8_t o, const std::string& q, TVerseListArray& l) override {
    return SearchWd(t, p, o, "phrase:" + q, l);
  }
  int CodePage(TNoteType, TNotePtr) override { return codePage; }
  void SetRange(TInt f, TInt l) override {
    first = f;
    last = l;
  }
  TInt RangeStart() override { return first; }
  TInt RangeEnd() override { return last; }
};

struct Outcome {
  int executed = 0, failures = 0, wheels = 0;
  std::vector<std::string> noHits;
};

class DoSearchTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  Outcome out;
  Srch::TDoSearchRun run;
  void SetUp() override {
    Srch::SetSearchEngine(&engine);
    Srch::SetSearchShell(nullptr);
    Srch::searchShell().Settings().SearchText = "love";
    gDisplayOptions = 0;
    run.moduleName = "KJV";
    run.executeSearch = [this] { ++out.executed; };
    run.failure = [this] { ++out.failures; };
    run.noHits = [this](const std::string& s) { out.noHits.push_back(s); };
    run.wheel = [this] {
      ++out.wheels;
      Srch::searchShell().Settings().SearchText = "love";
      return true;
    };
  }
  void TearDown() override {
    Srch::SetSearchEngine(nullptr);
    Srch::SetSearchShell(nullptr);
    gDisplayOptions = 0;
    gVerseList.clear();
  }
};

TEST_F(DoSearchTest, HitsOpenTheResult) {
  engine.results = {0};
  EXPECT_TRUE(Srch::DoSearch(run));
  EXPECT_EQ(out.executed, 1);
  EXPECT_EQ(gVerseList, (TVerseListArray{2, 7, 8}));
}

TEST_F(DoSearchTest, NoHitsShowMessage145OnlyForOneModule) {
  engine.results = {0, 0};
  Srch::searchShell().Settings().SearchText = "none";
  EXPECT_FALSE(Srch::DoSearch(run));
  EXPECT_EQ(out.noHits, (std::vector<std::string>{"none (KJV)"}));
  run.multiple = true;
  EXPECT_FALSE(Srch::DoSearch(run));
  EXPECT_EQ(out.noHits.size(), 1u);
  EXPECT_EQ(out.executed, 0);
}

TEST_F(DoSearchTest, FailuresEndTheSearch) {
  for (int r : {2, 7}) {
    engine.results = {r};
    engine.queries.clear();
    out = {};
    EXPECT_TRUE(Srch::DoSearch(run)) << r;
    EXPECT_EQ(out.failures, 1) << r;
    EXPECT_EQ(out.wheels, 0) << r;
  }
}

TEST_F(DoSearchTest, AMissingWordOffersTheWheelInCodePage0Only) {
  // Result 3, no room for a word node, is taken as a missing word too.
  engine.results = {3, 0};
  Srch::searchShell().Settings().SearchText = "lovve";
  EXPECT_TRUE(Srch::DoSearch(run));
  EXPECT_EQ(out.wheels, 1);
  EXPECT_EQ(out.failures, 0);
  engine.queries.clear();
  out = {};
  engine.results = {1, 0};
  Srch::searchShell().Settings().SearchText = "lovve";
  EXPECT_TRUE(Srch::DoSearch(run));
  EXPECT_EQ(out.wheels, 1);
  EXPECT_EQ(engine.queries, (std::vector<std::string>{"lovve", "love"}));
  EXPECT_EQ(out.executed, 1);

  engine.queries.clear();
  engine.results = {1};
  engine.codePage = 7;
  out = {};
  EXPECT_FALSE(Srch::DoSearch(run));
  EXPECT_EQ(out.noHits, (std::vector<std::string>{""}));
  EXPECT_EQ(out.wheels, 0);

  engine.queries.clear();
  engine.codePage = 0;
  run.multiple = true;
  out = {};
  EXPECT_FALSE(Srch::DoSearch(run));
  EXPECT_TRUE(out.noHits.empty());
  EXPECT_EQ(out.wheels, 0);
}

TEST_F(DoSearchTest, AWheelClosedWithoutChangeEndsTheLoop) {
  engine.results = {1};
  run.wheel = [this] {
    ++out.wheels;
    return false;
  };
  EXPECT_FALSE(Srch::DoSearch(run));
  EXPECT_EQ(engine.queries.size(), 1u);
}

TEST_F(DoSearchTest, GreekCapitalsSwitchFootnotesOn) {
  engine.codePage = 4;
  engine.results = {0, 0};
  Srch::searchShell().Settings().SearchText = "LOGOS";
  Srch::DoSearch(run);
  EXPECT_TRUE(gDisplayOptions & kDisplayFootnotes);
  gDisplayOptions = 0;
  Srch::searchShell().Settings().SearchText = "Logos";
  Srch::DoSearch(run);
  EXPECT_FALSE(gDisplayOptions & kDisplayFootnotes);
}

TEST_F(DoSearchTest, LexiconsSearchTheWholeRangeAndGetTheirsBack) {
  engine.results = {0};
  run.noteType = 0;
  Srch::searchShell().Settings().SearchRangeFirst = 3;
  Srch::searchShell().Settings().SearchRangeLast = 4;
  Srch::DoSearch(run);
  EXPECT_EQ(engine.first, 3);
  EXPECT_EQ(engine.last, 4);
}

}  // namespace
