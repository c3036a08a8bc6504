// labels: unit shell display
// The passage display over the standard Bible's versification, with verse texts from a fake
// engine that can make chosen verses fail: the book and chapter jumps with their quirks, the
// caption by alternates, debug mode and code page, the layouts, the screen-reader chapter of
// the first, a middle and the last verse of Ps 119 and of Ps 117:2, a failing verse leaving
// the caption and the current verse right after it, and one report for a filling in which
// every verse fails.
#include "shell/documents/disptxt.h"
#include "foundation/messages/startuplog.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/versions/versification.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/winsys_gui.h"
#include "shell/documents/displayengine.h"
#include "shell/documents/verselistfakes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using vrntest::FakeView;

struct Ref {
  TInt book, chapter, verse;
};

// The standard Bible from the built-in tables; verse texts made up, chosen verses failing.
class TableBible : public TDisplayEngine {
 public:
  std::vector<Ref> refs{{0, 0, 0}};
  std::set<TInt> failing;
  int failure = 999;
  TInt codePage = 0;
  struct Call {
    TNotePtr version;
    TInt verse;
    int style;
    bool more;
  };
  std::vector<Call> calls;

  TableBible() {
    int chapter = 0;
    for (int b = 0; b < kBibleBookCount; ++b)
      for (int c = 1; c <= gBibleBooks[b].Chapters; ++c, ++chapter)
        for (int v = 1; v <= gBibleVersesPerChapter[chapter]; ++v) refs.push_back({b + 1, c, v});
  }
  TInt Verse(TInt book, TInt chapter, TInt verse) const {
    for (TInt i = 1; i < static_cast<TInt>(refs.size()); ++i)
      if (refs[i].book == book && refs[i].chapter == chapter && refs[i].verse == verse) return i;
    return 0;
  }
  const Ref& At(TInt verse) const { return refs[static_cast<std::size_t>(verse)]; }

  int VerseTxt(TNoteType, TNotePtr notePtr, TInt verse, std::uint8_t, std::string& text, int style, bool more,
               const TAltVersion&, bool) override {
    calls.push_back({notePtr, verse, style, more});
    text.clear();
    if (failing.count(verse)) return failure;
    text = "\\li360\\fi-360 " + std::to_string(At(verse).verse) + " verse " + std::to_string(verse) + " of " +
           std::to_string(notePtr) + "\\par ";
    return 0;
  }
  std::string VerseTxtFailure() override { return "Text.Dat damaged"; }
  void VrsToRef(TNoteType, TNotePtr, TInt verse, std::string& text, int) override {
    const Ref& r = At(verse);
    text = std::string(gBibleBooks[r.book - 1].BookAbr) + " " + std::to_string(r.chapter) + ":" +
           std::to_string(r.verse);
  }
  TInt RefBook(TNoteType, TNotePtr, TInt verse) override { return At(verse).book; }
  TInt RefChpr(TNoteType, TNotePtr, TInt verse) override { return At(verse).chapter; }
  TInt RefVerse(TNoteType, TNotePtr, TInt verse) override { return At(verse).verse; }
  void WinMapStr(TNoteType, TNotePtr, const std::string& text, std::string& out, int) override { out = "M:" + text; }
  TInt CodePage(TNoteType, TNotePtr) override { return codePage; }
  TInt HTXTBOX(TNoteType, TNotePtr, int, TInt, bool, TInt, TInt) override { return 0; }
  void MapVerseToAnsiFont(TNoteType, TNotePtr, std::string&) override {}
  std::string ModuleName(TNoteType, TNotePtr v) override {
    static const char* names[] = {"KJV", "ASV", "WEB", "YLT"};
    return v >= 0 && v < 4 ? names[v] : "?";
  }
};

class DispTxtTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  TableBible bible;
  FakeView w;

  void SetUp() override {
    gConfigScreenReader = false;
    SetDisplayEngine(&bible);
    ResetVerseListKinds();
    InstallDispTxt();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  }
  void TearDown() override {
    gConfigScreenReader = false;
    SetDisplayEngine(nullptr);
    ResetVerseListKinds();
  }

  TInt V(TInt book, TInt chapter, TInt verse) const { return bible.Verse(book, chapter, verse); }

  // A passage window of the standard Bible opened at a verse, as the window's first filling.
  void Open(TInt verse, TAltVersion alternates = {}) {
    w = FakeView{};
    w.f.FormId = ctVSN;
    w.f.NoteType = 5;
    w.f.NotePtr = w.f.VersionId = 0;
    w.f.AltVersions = std::move(alternates);
    w.f.TotalVerses = kBibleVerseCount;
    w.f.NoteNmbr = verse;
    SrchXref_FormInit(w);
    w.f.LastScrollPos = w.pos;
  }
  void Press(int key, TShift shift = {}) {
    int k = key;
    DispTxt_FormKeyDown(w, k, shift);
  }
};

TEST_F(DispTxtTest, TheFirstFillingStartsAtTheVerseAndSpansTheVersion) {
  Open(V(43, 3, 16));
  EXPECT_EQ(w.f.SrchIndexLow, V(43, 3, 16));
  EXPECT_EQ(w.f.SrchIndexPtr, V(43, 3, 16));
  EXPECT_GT(w.f.SrchIndexHigh, w.f.SrchIndexLow);
  EXPECT_EQ(w.CurrentVerse(), V(43, 3, 16));
  EXPECT_EQ(w.min, 1);
  EXPECT_EQ(w.max, kBibleVerseCount);
  EXPECT_EQ(w.pos, V(43, 3, 16));
  EXPECT_EQ(w.caption, "M:<Joh 3:16> (KJV)");
  EXPECT_EQ(w.f.NoteNmbr, V(43, 3, 16));
  EXPECT_EQ(bible.calls.front().style, 0);
  EXPECT_TRUE(bible.calls.front().more);
  // With three alternates: four paragraphs per verse, the primary first, layout 6.
  bible.calls.clear();
  Open(V(43, 3, 16), {1, 2, 3});
  ASSERT_GE(bible.calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bible.calls[static_cast<std::size_t>(i)].version, i);
    EXPECT_EQ(bible.calls[static_cast<std::size_t>(i)].style, 6);
    EXPECT_EQ(bible.calls[static_cast<std::size_t>(i)].more, i < 3) << i;
  }
  EXPECT_EQ(w.f.MwpCntrl.Paragraphs.size(), 2u + 4u * static_cast<std::size_t>(w.f.SrchIndexHigh - w.f.SrchIndexLow + 1));
  EXPECT_EQ(w.caption, "M:<Joh 3:16> ");
}

TEST_F(DispTxtTest, BookAndChapterJumps) {
  struct Case {
    const char* name;
    TInt from;
    int key;
    bool ctrl, alt;
    TInt to;
  };
  const TInt rev22 = V(66, 22, 5), gen50 = V(1, 50, 26);
  for (const Case& c : {
           Case{"Ctrl+PgUp on verse 5", V(1, 3, 5), vk::VK_PRIOR, true, false, V(1, 3, 1)},
           Case{"Ctrl+PgUp on verse 1", V(1, 3, 1), vk::VK_PRIOR, true, false, V(1, 2, 1)},
           Case{"Ctrl+PgUp on the first verse", 1, vk::VK_PRIOR, true, false, 1},
           Case{"Ctrl+PgDn", V(19, 119, 100), vk::VK_NEXT, true, false, V(19, 120, 1)},
           Case{"Ctrl+PgDn in the last chapter", rev22, vk::VK_NEXT, true, false, rev22},
           Case{"Alt+PgUp in the second book", V(2, 3, 4), vk::VK_PRIOR, false, true, 1},
           Case{"Alt+PgUp in the first book", V(1, 10, 1), vk::VK_PRIOR, false, true, V(1, 10, 1)},
           Case{"Alt+PgUp in the third book", V(3, 5, 5), vk::VK_PRIOR, false, true, V(2, 1, 1)},
           Case{"Alt+PgUp on a book's first verse", V(3, 1, 1), vk::VK_PRIOR, false, true, V(2, 1, 1)},
           Case{"Alt+PgDn on a book's last verse passes the next book", gen50, vk::VK_NEXT, false, true, V(3, 1, 1)},
           Case{"Alt+PgDn", V(1, 1, 1), vk::VK_NEXT, false, true, V(2, 1, 1)},
           Case{"Alt+PgDn in the last book", rev22, vk::VK_NEXT, false, true, rev22},
           Case{"Right", V(1, 1, 31), vk::VK_RIGHT, false, false, V(1, 2, 1)},
           Case{"Left", V(1, 2, 1), vk::VK_LEFT, false, false, V(1, 1, 31)},
           Case{"Left on the first verse", 1, vk::VK_LEFT, false, false, 1},
           Case{"Right on the last verse", kBibleVerseCount, vk::VK_RIGHT, false, false, kBibleVerseCount},
       }) {
    SCOPED_TRACE(c.name);
    Open(c.from);
    TShift shift;
    shift.Ctrl = c.ctrl;
    shift.Alt = c.alt;
    Press(c.key, shift);
    EXPECT_EQ(w.pos, c.to);
    EXPECT_EQ(w.f.SrchIndexPtr, c.to);
    EXPECT_EQ(w.CurrentVerse(), c.to);
    EXPECT_EQ(w.f.NoteNmbr, c.to);
    if (c.to != c.from && c.key != vk::VK_LEFT && c.key != vk::VK_RIGHT)
      EXPECT_EQ(w.f.ForwardMove, c.key == vk::VK_NEXT);
  }
}

TEST_F(DispTxtTest, CaptionsByAlternatesDebugModeAndCodePage) {
  struct Case {
    const char* name;
    TAltVersion alternates;
    TInt codePage;
    bool debug;
    std::string want;  // the debug suffix is checked by its start
  };
  for (const Case& c : {Case{"no alternates", {}, 0, false, "M:<Ge 1:3> (KJV)"},
                        Case{"one alternate", {1}, 0, false, "M:<Ge 1:3> (KJV-ASV)"},
                        Case{"two alternates", {1, 2}, 0, false, "M:<Ge 1:3> (KJV-ASV-WEB)"},
                        Case{"three alternates", {1, 2, 3}, 0, false, "M:<Ge 1:3> "},
                        Case{"Greek code page", {}, 4, false, "<Ge 1:3> (KJV)"},
                        Case{"Hebrew code page", {1}, 5, false, "<Ge 1:3> (KJV-ASV)"},
                        Case{"debug", {}, 4, true, "<Ge 1:3> (KJV) [*1-3-"}}) {
    SCOPED_TRACE(c.name);
    bible.codePage = c.codePage;
    Open(1, c.alternates);
    const std::string caption = DispTxt_Caption(w.f, 3, c.debug);
    EXPECT_EQ(caption.substr(0, c.want.size()), c.want);
    if (!c.debug) EXPECT_EQ(caption, c.want);
  }
  // The debug suffix: range, verse, offset of the current entry and the text length.
  bible.codePage = 0;
  Open(1);
  const std::string want = "<Ge 1:1> (KJV) [*1-1-" + std::to_string(w.f.SrchIndexHigh) + " " +
                           std::to_string(SrchXref_IndexPtrToOffset(w.f, 1).Value) + " " +
                           std::to_string(SrchXref_TextLength(w.f)) + "]";
  EXPECT_EQ(DispTxt_Caption(w.f, 1, true), "M:" + want);
  // The window's caption follows DebugMode.
  hooks.mainWindow.exists = true;
  hooks.mainWindow.debug = true;
  DispTxt_FormTitle(w, 1);
  EXPECT_EQ(w.caption, "M:" + want);
}

TEST_F(DispTxtTest, ScreenReaderFillingsLoadExactlyTheVersesChapter) {
  gConfigScreenReader = true;
  struct Case {
    const char* name;
    TInt chapter, verse, verses;
  };
  for (const Case& c : {Case{"first verse of Ps 119", 119, 1, 176}, Case{"middle of Ps 119", 119, 88, 176},
                        Case{"last verse of Ps 119", 119, 176, 176}, Case{"Ps 117:2", 117, 2, 2}}) {
    SCOPED_TRACE(c.name);
    const TInt verse = V(19, c.chapter, c.verse), first = V(19, c.chapter, 1), last = V(19, c.chapter, c.verses);
    // The first filling.
    Open(verse);
    EXPECT_EQ(w.f.SrchIndexLow, first);
    EXPECT_EQ(w.f.SrchIndexHigh, last);
    EXPECT_EQ(w.CurrentVerse(), verse);
    // A rebuild after moving there from another chapter.
    Open(V(1, 1, 1));
    w.ScrollMoveTo(verse);
    EXPECT_EQ(w.f.SrchIndexLow, first);
    EXPECT_EQ(w.f.SrchIndexHigh, last);
    EXPECT_EQ(w.CurrentVerse(), verse);
    // And backward into it.
    Open(last + 1);
    w.ScrollMoveTo(verse);
    EXPECT_EQ(w.f.SrchIndexLow, first);
    EXPECT_EQ(w.f.SrchIndexHigh, last);
  }
}

TEST_F(DispTxtTest, AFailingVerseLeavesTheCaptionAndCurrentVerseRightAfterIt) {
  const TInt john316 = V(43, 3, 16);
  bible.failing = {john316};
  bible.failure = 999;
  Open(V(43, 3, 14));
  // The message of a verse that cannot be read, naming it, once; the Windows error text,
  // which has no engine text to add, is only logged.
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find("[ErrorInvalidVerseCrossReference]"), std::string::npos);
  EXPECT_NE(hooks.messages.shown[0].text.find("3:16"), std::string::npos) << hooks.messages.shown[0].text;
  for (TInt v = V(43, 3, 15); v <= V(43, 3, 20); ++v) {
    w.ScrollMoveTo(v);
    EXPECT_EQ(w.CurrentVerse(), v);
    const Ref& r = bible.At(v);
    EXPECT_EQ(w.caption, "M:<Joh 3:" + std::to_string(r.verse) + "> (KJV)");
  }
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

TEST_F(DispTxtTest, AFillingInWhichEveryVerseFailsShowsOneMessage) {
  for (TInt v = 1; v <= kBibleVerseCount; ++v) bible.failing.insert(v);
  bible.failure = 1;
  Open(V(19, 1, 1));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find("[ErrorInvalidVerseCrossReference]"), std::string::npos);
  EXPECT_EQ(w.CurrentVerse(), V(19, 1, 1));
  EXPECT_EQ(w.caption, "M:<Ps 1:1> (KJV)");
  // A rebuild elsewhere is a new filling: one more.
  w.ScrollMoveTo(V(40, 1, 1));
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
}

}  // namespace
