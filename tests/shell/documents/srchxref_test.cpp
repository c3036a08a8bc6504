// labels: unit shell display
// The verse-list engine on the real paragraph record with a fake window and fake loaders: the
// load decisions by position, budgets and direction; walks through whole lists keeping the
// current entry loaded, under the caret and within the budgets (also past a paragraph long
// enough to raise the budgets, backward); entries that fail keep their paragraphs; a search
// loader dropping its candidate; one report per filling; screen-reader chapters; Delete; a
// current entry far beyond paragraph 8,096.
#include "shell/documents/srchxref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "shell/documents/displayengine.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/verselistfakes.h"

namespace {

using vrntest::FakeView;

// Chapters of ten verses; the markup selection does nothing.
class FakeEngine : public TDisplayEngine {
 public:
  TInt chapter = 10;
  TInt HTXTBOX(TNoteType, TNotePtr, int, TInt, bool, TInt, TInt) override { return 0; }
  TInt RefVerse(TNoteType, TNotePtr, TInt verse) override { return (verse - 1) % chapter + 1; }
};

// The entries of a test list: entry text "<verse> " padded to a length, optionally failing.
struct Loader {
  std::function<TInt(TInt verse)> length = [](TInt) { return 300; };
  std::set<TInt> failing;         // verses that load nothing
  std::set<TInt> failingAlt;      // verses whose alternates load nothing
  std::set<TInt> dropped;         // search candidates the loader removes from the list
  int shown = 0, logged = 0;      // failure reports
  std::vector<TInt> loads;

  bool Load(TVerseListView& w, TInt p, TInt i, bool alt) {
    TMdiChildFields& f = w.F();
    const TInt verse = GetVerseList(f, i);
    loads.push_back(verse);
    if (!alt && dropped.count(verse)) {
      f.VerseList.erase(f.VerseList.begin() + i);
      --f.VerseList[0];
      return false;
    }
    if ((alt ? failingAlt : failing).count(verse)) {
      (SrchXref_FirstFailure() ? shown : logged)++;
      return false;
    }
    std::string text = "\\li360\\fi-360 " + std::to_string(verse) + (alt ? "a " : " ");
    text.resize(static_cast<std::size_t>(std::max<TInt>(length(verse), static_cast<TInt>(text.size()))), 'x');
    text += "\\par ";
    MWPBox_ParaInsert(f.MwpCntrl, false, p, text);
    return true;
  }
};

class SrchXrefTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  Loader loader;
  FakeView w;

  void SetUp() override {
    gConfigScreenReader = false;
    SetDisplayEngine(&engine);
    ResetVerseListKinds();
    for (TFormId k : {ctXRF, ctSCH, ctVSN}) {
      TVerseListKind& kind = VerseListKind(k);
      kind.LoadVerse = [this](TVerseListView& v, TInt p, TInt i, bool, TNotePtr) { return loader.Load(v, p, i, false); };
      kind.LoadAltVerse = [this](TVerseListView& v, TInt p, TInt i, bool, TNotePtr) { return loader.Load(v, p, i, true); };
      kind.FormTitle = [this](TVerseListView& v, TInt e) { w.caption = "entry " + std::to_string(e); (void)v; };
    }
  }
  void TearDown() override {
    gConfigScreenReader = false;
    SetDisplayEngine(nullptr);
    ResetVerseListKinds();
  }

  // A passage of `verses` verses or a list window of those verse numbers, opened at index 1.
  void Open(TFormId kind, TInt verses, TAltVersion alternates = {}) {
    w.f.FormId = kind;
    w.f.NoteType = 5;
    w.f.AltVersions = std::move(alternates);
    w.f.TotalVerses = verses;
    w.f.VerseList.clear();
    if (kind != ctVSN) {
      w.f.VerseList.push_back(verses);
      for (TInt i = 1; i <= verses; ++i) w.f.VerseList.push_back(1000 + i);
    }
    w.ScrollSetup(1, verses, 1);
    w.f.NoteNmbr = GetVerseList(w.f, 1);
    SrchXref_FormRefresh(w);
    w.f.LastScrollPos = 1;
  }

  TInt Longest() const {
    TInt n = 0;
    for (const auto& p : w.f.MwpCntrl.Paragraphs) n = std::max<TInt>(n, static_cast<TInt>(p.Text.size()));
    return n;
  }

  // What must hold after every move.
  void ExpectSound(const char* where) {
    SCOPED_TRACE(where);
    const TMdiChildFields& f = w.f;
    const TInt v = NumberOfVersions(f);
    ASSERT_GE(f.SrchIndexPtr, f.SrchIndexLow);
    ASSERT_LE(f.SrchIndexPtr, f.SrchIndexHigh);
    EXPECT_EQ(static_cast<TInt>(f.MwpCntrl.Paragraphs.size()), 2 + v * (f.SrchIndexHigh - f.SrchIndexLow + 1));
    EXPECT_EQ(f.MwpCntrl.HighParagraph + 1, static_cast<TInt>(f.MwpCntrl.Paragraphs.size()));
    // The caret's paragraph is the current entry's first.
    EXPECT_EQ(w.CurrentVerse(), GetVerseList(f, f.SrchIndexPtr));
    if (!gConfigScreenReader) EXPECT_LE(SrchXref_TextLength(f), f.MwpCntrl.UpperLimit + v * Longest());
  }
};

// ---- decisions -----------------------------------------------------------------------------

TEST_F(SrchXrefTest, VerseLoadDecidesByPositionBudgetsAndDirection) {
  // Ten entries of 1,000 characters (indices 11 to 20) between a header of 100 and a trailer
  // of 50: the text is 10,150 long; entry i ends at 100 + 1,000 (i - 10).
  TMdiChildFields f;
  f.FormId = ctSCH;
  f.VerseList.assign(101, 0);
  f.VerseList[0] = 100;
  f.MwpCntrl.Paragraphs.push_back({std::string(100, 'h'), 0});
  for (int i = 0; i < 10; ++i) f.MwpCntrl.Paragraphs.push_back({std::string(1000, 'e'), 0});
  f.MwpCntrl.Paragraphs.push_back({std::string(50, 't'), 0});
  f.MwpCntrl.HighParagraph = 11;
  f.MwpCntrl.LowerLimit = 3000;
  f.SrchIndexLow = 11;
  f.SrchIndexHigh = 20;
  struct Case {
    const char* name;
    TInt ptr;
    bool forward, screenReader;
    TVerseLoadAction want;
  };
  using A = TVerseLoadAction;
  for (const Case& c : {
           Case{"far away", 50, true, false, A::Rebuild},
           Case{"far above", 2, false, false, A::Rebuild},
           Case{"just below the range, forward", 21, true, false, A::Below},
           Case{"just below the range, backward", 21, false, false, A::Nothing},
           Case{"just above the range, backward", 10, false, false, A::Above},
           Case{"just above the range, forward", 10, true, false, A::Nothing},
           Case{"ends in the last lower budget, forward", 18, true, false, A::Below},
           Case{"ends in the last lower budget, backward", 18, false, false, A::Nothing},
           Case{"ends before the lower budget, backward", 12, false, false, A::Above},
           Case{"ends before the lower budget, forward", 12, true, false, A::Nothing},
           Case{"in the middle", 15, true, false, A::Nothing},
           Case{"in the middle, backward", 15, false, false, A::Nothing},
           Case{"screen reader, in the middle", 15, true, true, A::Rebuild},
       }) {
    SCOPED_TRACE(c.name);
    f.SrchIndexPtr = c.ptr;
    f.ForwardMove = c.forward;
    gConfigScreenReader = c.screenReader;
    EXPECT_EQ(SrchXref_VerseLoadAction(f), c.want);
  }
}

TEST_F(SrchXrefTest, EntryOffsetsSumStringLengthsAndAnswerMinusOneOutsideTheRange) {
  Open(ctSCH, 40, {7});
  const TMdiChildFields& f = w.f;
  ASSERT_EQ(f.SrchIndexLow, 1);
  TInt sum = static_cast<TInt>(f.MwpCntrl.Paragraphs[0].Text.size());
  for (TInt e = 1; e <= 3; ++e) {
    sum += static_cast<TInt>(f.MwpCntrl.Paragraphs[static_cast<std::size_t>(2 * e - 1)].Text.size() +
                             f.MwpCntrl.Paragraphs[static_cast<std::size_t>(2 * e)].Text.size());
    EXPECT_EQ(SrchXref_IndexPtrToOffset(f, e).Value, sum) << e;
  }
  EXPECT_EQ(SrchXref_IndexPtrToOffset(f, 0).Value, -1);
  EXPECT_EQ(SrchXref_IndexPtrToOffset(f, f.SrchIndexHigh + 1).Value, -1);
}

// ---- walks ---------------------------------------------------------------------------------

TEST_F(SrchXrefTest, WalksKeepTheCurrentEntryLoadedUnderTheCaretWithinTheBudgets) {
  struct Case {
    const char* name;
    TFormId kind;
    TAltVersion alternates;
  };
  for (const Case& c : {Case{"passage", ctVSN, {}}, Case{"search list", ctSCH, {}},
                        Case{"passage with two alternates", ctVSN, {3, 4}},
                        Case{"cross references with one alternate", ctXRF, {3}}}) {
    SCOPED_TRACE(c.name);
    loader = Loader{};
    loader.length = [](TInt verse) { return 150 + (verse * 37) % 400; };
    w = FakeView{};
    Open(c.kind, 400, c.alternates);
    ExpectSound("opened");
    int reloads = 0;
    for (TInt target = 2; target <= 400; ++target) {
      const int before = w.streams;
      w.ScrollMoveTo(target);
      reloads += w.streams != before;
      ASSERT_NO_FATAL_FAILURE(ExpectSound(("down " + std::to_string(target)).c_str()));
    }
    // Streaming happens only when the current entry nears the end of what is loaded.
    EXPECT_LT(reloads, 200);
    for (TInt target = 399; target >= 1; --target) {
      w.ScrollMoveTo(target);
      ASSERT_NO_FATAL_FAILURE(ExpectSound(("up " + std::to_string(target)).c_str()));
    }
    EXPECT_EQ(w.f.SrchIndexLow, 1);
  }
}

TEST_F(SrchXrefTest, AParagraphThatRaisesTheBudgetsIsWalkedBackwardWithoutLosingTheCurrentEntry) {
  // A 4,000-character verse raises both budgets to 16,000: the upper budget less twice the
  // lower one is negative, and trimming by that bound alone would delete every entry.
  loader.length = [](TInt verse) { return verse == 150 ? 4000 : 120; };
  Open(ctVSN, 300);
  w.ScrollMoveTo(300);
  ExpectSound("at the end");
  for (TInt target = 299; target >= 1; --target) {
    w.ScrollMoveTo(target);
    ASSERT_NO_FATAL_FAILURE(ExpectSound(("up " + std::to_string(target)).c_str()));
    if (target <= 150) EXPECT_GE(w.f.MwpCntrl.UpperLimit, 16000);
  }
  // And forward again over it.
  for (TInt target = 2; target <= 300; ++target) {
    w.ScrollMoveTo(target);
    ASSERT_NO_FATAL_FAILURE(ExpectSound(("down " + std::to_string(target)).c_str()));
  }
}

TEST_F(SrchXrefTest, LoadLowNeverTrimsTheCurrentEntry) {
  // Every verse raises the budgets: trimming from the bottom stops at the current entry.
  loader.length = [](TInt) { return 4000; };
  Open(ctVSN, 100);
  w.ScrollMoveTo(60);
  ASSERT_GT(w.f.SrchIndexLow, 1);
  ASSERT_GT(w.f.SrchIndexHigh, w.f.SrchIndexLow + 1);
  w.f.SrchIndexPtr = w.f.SrchIndexLow + 1;
  w.f.ForwardMove = false;
  SrchXref_LoadLow(w);
  SrchXref_VersePosition(w, w.f.SrchIndexPtr - w.f.SrchIndexLow + 1);
  EXPECT_GE(w.f.SrchIndexHigh, w.f.SrchIndexPtr);
  ExpectSound("after the trim");
}

// Trimming from the bottom keeps what a window shows below the current entry even where the
// bound would take it (a tall window, short verses); without an answer from the box, or with a
// window inside the bound, the bound alone decides.
TEST_F(SrchXrefTest, LoadLowKeepsAWindowBelowTheCurrentEntry) {
  struct Case {
    const char* what;
    TInt window;  // content paragraphs the box shows from the current entry's first line
    TInt versions;
  } cases[] = {
      {"box cannot tell", 0, 1},
      {"window inside the bound", 5, 1},
      {"window beyond the bound", 40, 1},
      {"window beyond what is loaded", 500, 1},
      {"window beyond the bound, one alternate", 40, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    w = FakeView{};
    w.windowParagraphs = 0;
    Open(ctVSN, 400, k.versions == 2 ? TAltVersion{1} : TAltVersion{});
    w.ScrollMoveTo(200);
    const TInt v = NumberOfVersions(w.f);
    // The current entry near the top of the loaded range, as after a page up.
    w.f.SrchIndexPtr = w.f.SrchIndexLow + 2;
    w.f.ForwardMove = false;
    const TInt ptr = w.f.SrchIndexPtr, highBefore = w.f.SrchIndexHigh;
    const TInt shown = std::min(highBefore, ptr + (k.window + v - 1) / v - 1);
    w.windowParagraphs = k.window;
    SrchXref_LoadLow(w);
    SrchXref_VersePosition(w, w.f.SrchIndexPtr - w.f.SrchIndexLow + 1);
    ASSERT_EQ(w.f.SrchIndexPtr, ptr);
    // The bound's own trim (string lengths) leaves fewer entries than 40 verses below.
    if (k.window == 0) EXPECT_LT(w.f.SrchIndexHigh, ptr + 40);
    if (k.window > 0) EXPECT_GE(w.f.SrchIndexHigh, shown);
    if (k.window >= 500) EXPECT_EQ(w.f.SrchIndexHigh, highBefore);
    ExpectSound("after the trim");
  }
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(SrchXrefTest, EntriesThatFailKeepTheirParagraphsSoLaterEntriesStayOnTheirVerses) {
  struct Case {
    const char* name;
    TAltVersion alternates;
    std::set<TInt> failing, failingAlt;
  };
  for (const Case& c : {Case{"primary fails", {}, {5, 6}, {}}, Case{"primary fails with alternates", {3, 4}, {5}, {}},
                        Case{"an alternate fails", {3}, {}, {5}}}) {
    SCOPED_TRACE(c.name);
    loader = Loader{};
    loader.failing = c.failing;
    loader.failingAlt = c.failingAlt;
    w = FakeView{};
    Open(ctVSN, 30, c.alternates);
    ExpectSound("opened");
    for (TInt target = 2; target <= 12; ++target) {
      w.ScrollMoveTo(target);
      ASSERT_NO_FATAL_FAILURE(ExpectSound(("at " + std::to_string(target)).c_str()));
    }
    // The caret at entry 7's paragraph reads verse 7.
    w.ScrollMoveTo(7);
    EXPECT_EQ(w.CurrentVerse(), 7);
    EXPECT_EQ(w.caption, "entry 7");
  }
}

TEST_F(SrchXrefTest, ASearchCandidateDroppedByItsLoaderShortensTheLoadedRangeAndTheScrollBar) {
  loader.dropped = {1003, 1004};
  Open(ctSCH, 20);
  EXPECT_EQ(GetVerseList(w.f, 0), 18);
  EXPECT_EQ(w.max, 18);
  ExpectSound("opened");
  EXPECT_EQ(GetVerseList(w.f, 3), 1005);
  for (TInt target = 2; target <= 18; ++target) {
    w.ScrollMoveTo(target);
    ASSERT_NO_FATAL_FAILURE(ExpectSound(("at " + std::to_string(target)).c_str()));
  }
}

TEST_F(SrchXrefTest, OneFailureReportPerFilling) {
  for (TInt v = 1; v <= 31102; ++v) loader.failing.insert(v);
  Open(ctVSN, 31102);
  EXPECT_EQ(loader.shown, 1);
  EXPECT_GT(loader.logged, 10);
  ExpectSound("every verse failed");
  // The next filling reports again, once.
  w.ScrollMoveTo(20000);
  EXPECT_EQ(loader.shown, 2);
  ExpectSound("far away");
  // Outside a filling every failure is the first.
  EXPECT_TRUE(SrchXref_FirstFailure());
  EXPECT_TRUE(SrchXref_FirstFailure());
}

// ---- screen-reader mode ------------------------------------------------------------------

TEST_F(SrchXrefTest, ScreenReaderPassagesHoldExactlyTheCurrentVersesChapter) {
  gConfigScreenReader = true;
  engine.chapter = 176;  // one long chapter after another: more than the lower budget above
  loader.length = [](TInt) { return 200; };
  Open(ctVSN, 176 * 3);
  for (TInt verse : {177, 178, 260, 352, 353, 176, 1}) {
    SCOPED_TRACE(verse);
    w.ScrollMoveTo(verse);
    const TInt first = (verse - 1) / 176 * 176 + 1;
    EXPECT_EQ(w.f.SrchIndexLow, first);
    EXPECT_EQ(w.f.SrchIndexHigh, first + 175);
    ExpectSound("chapter");
  }
}

TEST_F(SrchXrefTest, AScreenReaderListGivesTheCaretToAnEntryFarBeyondParagraph8096) {
  gConfigScreenReader = true;
  loader.length = [](TInt) { return 40; };
  Open(ctSCH, 9000);
  w.f.ForwardMove = false;
  w.f.SrchIndexPtr = 9000;
  SrchXref_VerseLoad(w);
  EXPECT_EQ(w.f.SrchIndexLow, 1);
  EXPECT_EQ(w.lastParNo, 9000);
  EXPECT_EQ(w.f.MwpCntrl.CaretPos, MWPBox_ParaRTFOffset(w.f.MwpCntrl, 9000));
  EXPECT_EQ(w.CurrentVerse(), 1000 + 9000);
}

// ---- keys ------------------------------------------------------------------------------------

TEST_F(SrchXrefTest, DeleteRemovesTheCurrentEntryAndMovesTheSearchDataDown) {
  struct Case {
    const char* name;
    TFormId kind;
    TInt at;
    TVerseListArray want;
    TInt current;
  };
  // Three hits, then two elements of search data.
  for (const Case& c : {Case{"middle of a search", ctSCH, 2, {2, 10, 30, 2, 7, 8}, 30},
                        Case{"last of a search", ctSCH, 3, {2, 10, 20, 2, 7, 8}, 20},
                        Case{"first of a list", ctXRF, 1, {2, 20, 30}, 20}}) {
    SCOPED_TRACE(c.name);
    w = FakeView{};
    w.f.FormId = c.kind;
    w.f.NoteType = 5;
    w.f.VerseList = c.kind == ctSCH ? TVerseListArray{3, 10, 20, 30, 2, 7, 8} : TVerseListArray{3, 10, 20, 30};
    w.ScrollSetup(1, 3, 1);
    w.f.NoteNmbr = GetVerseList(w.f, c.at);
    SrchXref_FormRefresh(w);
    ASSERT_EQ(w.CurrentVerse(), GetVerseList(w.f, c.at));
    int key = vk::VK_DELETE;
    SrchXref_FormKeyDown(w, key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w.f.VerseList, c.want);
    EXPECT_EQ(w.f.NoteNmbr, c.current);
    EXPECT_EQ(w.CurrentVerse(), c.current);
    EXPECT_EQ(gVerseList, (TVerseListArray(c.want.begin(), c.want.begin() + 3)));
    EXPECT_EQ(w.closed, 0);
  }
  // With one entry the window closes; passages ignore the key.
  w = FakeView{};
  w.f.FormId = ctXRF;
  w.f.VerseList = {1, 10};
  int key = vk::VK_DELETE;
  SrchXref_FormKeyDown(w, key, {});
  EXPECT_EQ(w.closed, 1);
  w = FakeView{};
  w.f.FormId = ctVSN;
  key = vk::VK_DELETE;
  SrchXref_FormKeyDown(w, key, {});
  EXPECT_EQ(key, vk::VK_DELETE);
  EXPECT_EQ(w.closed, 0);
}

TEST_F(SrchXrefTest, VerseListKeys) {
  Open(ctSCH, 50);
  w.ScrollMoveTo(20);
  struct Case {
    const char* name;
    int key;
    TShift shift;
    bool swallowed;
    TInt pos;
    std::string call;
  };
  TShift ctrl;
  ctrl.Ctrl = true;
  TShift shift;
  shift.Shift = true;
  for (const Case& c : {Case{"Right", vk::VK_RIGHT, {}, true, 21, ""}, Case{"Left", vk::VK_LEFT, {}, true, 20, ""},
                        Case{"Shift+Right", vk::VK_RIGHT, shift, false, 20, ""},
                        Case{"Ctrl+End", vk::VK_END, ctrl, true, 50, ""},
                        Case{"Ctrl+Home", vk::VK_HOME, ctrl, true, 1, ""},
                        Case{"Down", vk::VK_DOWN, {}, true, 1, "smooth 1"},
                        Case{"PgUp", vk::VK_PRIOR, {}, true, 1, "smooth 2"},
                        Case{"Ctrl+Down", vk::VK_DOWN, ctrl, true, 1, ""},
                        Case{"Shift+Down", vk::VK_DOWN, shift, false, 1, ""},
                        Case{"Escape with an empty history", vk::VK_ESCAPE, {}, false, 1, ""}}) {
    SCOPED_TRACE(c.name);
    w.calls.clear();
    int key = c.key;
    SrchXref_FormKeyDown(w, key, c.shift);
    EXPECT_EQ(key == 0, c.swallowed);
    EXPECT_EQ(w.pos, c.pos);
    EXPECT_EQ(w.f.SrchIndexPtr, c.pos);
    EXPECT_EQ(w.calls.empty() ? std::string() : w.calls.back(), c.call);
  }
  // Escape pops the history into the window, refreshes it and brings it to the front.
  w.pops = 1;
  w.calls.clear();
  int key = vk::VK_ESCAPE;
  SrchXref_FormKeyDown(w, key, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(w.refreshed, 1);
  EXPECT_EQ(w.calls, std::vector<std::string>{"front"});
  // In screen-reader mode the box keeps Down and the caption follows the caret.
  gConfigScreenReader = true;
  w.calls.clear();
  key = vk::VK_DOWN;
  SrchXref_FormKeyDown(w, key, {});
  EXPECT_EQ(key, vk::VK_DOWN);
  EXPECT_EQ(w.calls, std::vector<std::string>{"caret"});
}

TEST_F(SrchXrefTest, ProjectorModeKeepsOnlyTheCurrentEntry) {
  Open(ctVSN, 100);
  w.projector = true;
  w.ScrollMoveTo(40);
  EXPECT_EQ(w.f.SrchIndexLow, 40);
  EXPECT_EQ(w.f.SrchIndexHigh, 40);
  EXPECT_EQ(w.f.MwpCntrl.Paragraphs.size(), 3u);
  EXPECT_EQ(w.CurrentVerse(), 40);
}

}  // namespace
