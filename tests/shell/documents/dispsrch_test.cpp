// labels: unit shell display
// Search-result and cross-reference windows on the verse-list engine, over a fake engine
// (through TDisplayEngine) and a fake window: removing a search entry with its search data;
// version markers of a cross-reference list (leading ones name the window's version, inner
// ones switch the verses after them and keep their entry's paragraph); one caption table
// for both kinds; the layouts with three alternates; verification that leaves nothing (one
// message, the new window closed, the reused one restored); a failing hit leaving the list
// with the loaded range following it; alternates kept by module code.
#include "shell/documents/dispsrch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/text/passagelist.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "shell/documents/displayengine.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mwpcntrl.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

constexpr TInt kMarker = kVersionSwitchBase;

// Verses are "<verse>@<version>"; references "V<verse>" in version 0, "V<verse>/<version>"
// in others; captions mapped to the display characters show in braces.
class FakeEngine : public TDisplayEngine {
 public:
  struct Call {
    TInt verse;
    TNotePtr version;
    int style;
    bool alternate;
  };
  std::vector<Call> verseTxt;
  std::set<TInt> failTxt;       // VerseTxt gives 999
  std::set<TInt> noHit;         // VerseHit gives 2
  std::set<TInt> hitFails;      // VerseHit gives 999
  std::set<TInt> schFails;      // VerseSch gives 999
  std::set<TInt> noMarkedText;  // VerseSch gives 2
  bool verify = false;          // DoElm
  std::map<std::pair<int, int>, TInt> codePages;
  std::map<std::pair<int, int>, std::uint8_t> moduleCodes;
  int hits = 0;

  bool SetMdsPtr(TNoteType, TNotePtr, std::uint8_t, int) override { return true; }
  int VerseTxt(TNoteType, TNotePtr v, TInt verse, std::uint8_t, std::string& text, int style, bool alternate,
               const TAltVersion&, bool) override {
    verseTxt.push_back({verse, v, style, alternate});
    if (failTxt.count(verse)) {
      text.clear();
      return 999;
    }
    text = std::to_string(verse) + "@" + std::to_string(v) + "\\par ";
    return 0;
  }
  std::string VerseTxtFailure() override { return {}; }
  bool DoElm(TNoteType, TNotePtr, TInt) override { return verify; }
  void VrsToRef(TNoteType, TNotePtr v, TInt verse, std::string& text, int) override {
    text = verse <= 0 ? std::string() : "V" + std::to_string(verse) + (v ? "/" + std::to_string(v) : "");
  }
  TInt RefBook(TNoteType, TNotePtr, TInt) override { return 1; }
  TInt RefChpr(TNoteType, TNotePtr, TInt) override { return 1; }
  TInt RefVerse(TNoteType, TNotePtr, TInt verse) override { return verse; }
  std::uint8_t VrsAttr(TNoteType, TNotePtr) override { return 0; }
  void WinMapStr(TNoteType, TNotePtr, const std::string& text, std::string& out, int) override {
    out = "{" + text + "}";
  }
  TInt CodePage(TNoteType t, TNotePtr p) override {
    auto it = codePages.find({t, p});
    return it == codePages.end() ? 0 : it->second;
  }
  int VerseSch(TNoteType t, TNotePtr p, TInt verse, std::uint8_t o, std::string& text, const TVerseListArray&,
               int style, int, bool) override {
    if (schFails.count(verse)) return 999;
    if (noMarkedText.count(verse)) return 2;
    text = "hit " + std::to_string(verse) + "\\par ";
    return 0;
  }
  int VerseHit(TNoteType, TNotePtr, TInt verse, const TVerseListArray&, std::uint8_t) override {
    ++hits;
    if (hitFails.count(verse)) return 999;
    return noHit.count(verse) ? 2 : 0;
  }
  TInt HTXTBOX(TNoteType, TNotePtr, int, TInt, bool, TInt, TInt) override { return 0; }
  void MapVerseToAnsiFont(TNoteType, TNotePtr, std::string&) override {}
  void FmtTitle(TNotePtr, TNoteType, TNotePtr, std::string& title, TInt number) override {
    title = "#" + std::to_string(number);
  }
  std::string ModuleName(TNoteType t, TNotePtr p) override {
    static const char* versions[] = {"KJV", "ASV", "WEB", "YLT"};
    return t == 5 && p >= 0 && p < 4 ? versions[p] : "Mod";
  }
  // The four Bible versions above are installed; a marker of any other is dropped.
  bool ModuleInstalled(TNoteType t, TNotePtr p) override { return t != 5 || (p >= 0 && p < 4); }
  std::uint8_t ModuleCode(TNoteType t, TNotePtr p) override {
    auto it = moduleCodes.find({t, p});
    return it == moduleCodes.end() ? 0 : it->second;
  }
  std::string ModuleSuffix(TNoteType, TNotePtr) override { return "t"; }
};

class FakeWindow : public TVerseListView {
 public:
  TMdiChildFields f;
  std::vector<std::string> captions;
  TInt min = 0, max = 0, pos = 0;
  bool closed = false, refreshed = false, toFront = false, eventsClose = false;
  int historyEntries = 0;

  TMdiChildFields& F() override { return f; }
  void BoxStart(int) override {
    TMwpCntrl& c = f.MwpCntrl;
    c.Paragraphs = {{"H", 0}, {"T", 0}};
    c.HighParagraph = 1;
    c.Loaded = false;
    c.CaretPos = 0;
    c.UpperLimit = kMwpUpperLimit;
    c.LowerLimit = kMwpLowerLimit;
  }
  void BoxWritable() override {}
  void BoxStream() override { f.MwpCntrl.Loaded = true; }
  void BoxFinish() override { f.MwpCntrl.Loaded = true; }
  void BoxSetParNo(TInt) override {}
  void BoxShow() override {}
  void BoxWrapOrHScroll() override {}
  TInt BoxSelStart() const override { return 0; }
  void ScrollSetup(TInt a, TInt b, TInt p) override {
    min = a;
    max = b;
    pos = p;
  }
  TInt ScrollPos() const override { return pos; }
  TInt ScrollMin() const override { return min; }
  TInt ScrollMax() const override { return max; }
  TInt ScrollSmallChange() const override { return 1; }
  void ScrollSetPos(TInt p) override { pos = p; }
  void ScrollSetEnabled(bool) override {}
  void ScrollMoveTo(TInt p) override { pos = p; }
  void Caption(const std::string& text) override { captions.push_back(text); }
  bool ParagraphMode() const override { return false; }
  void UpdateBegin() override {}
  void UpdateEnd() override {}
  void Refresh() override { refreshed = true; }
  void Close() override { closed = true; }
  bool ProcessEvents() override { return !eventsClose; }
  void BringToFront() override { toFront = true; }
  bool PopHistory() override {
    if (historyEntries == 0) return false;
    --historyEntries;
    return true;
  }
  void Sync(TInt) override {}
  TInt CurrentVerse() const override { return GetVerseList(f, f.SrchIndexPtr); }
  void SmoothScroll(int) override {}
  void CaretFollowsSelection() override {}
  bool ProjectorMode() const override { return false; }

  // The content paragraphs, header and trailer left out.
  std::vector<std::string> Content() const {
    std::vector<std::string> out;
    const auto& p = f.MwpCntrl.Paragraphs;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) out.push_back(p[i].Text);
    return out;
  }
};

class MainHost : public TMainWindowHost {
 public:
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

class DisplayLists : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  FakeEngine engine;
  MainHost host;
  FakeWindow w;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[93] = {"Invalid Cross Reference", "The cross-reference verse %1 could not be shown."};
    bodies[145] = {"Nothing Found", "No verses were found for %1."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    SetStartupLogPath(sandbox.root(), false);
    SetDisplayEngine(&engine);
    ResetVerseListKinds();
    RegisterDispSrchKinds();
    host.f.ShortBookNames = 1;
    host.f.SearchText = "love";
    MdiForm = &host;
    gMainVersion = 3;
    gVerseList.clear();
  }
  void TearDown() override {
    MdiForm = nullptr;
    SetDisplayEngine(nullptr);
    ResetVerseListKinds();
    gMainVersion = 0;
    gVerseList.clear();
  }
  void Window(TFormId kind, TNoteType noteType, TNotePtr notePtr, TVerseListArray list) {
    w.f.FormId = kind;
    w.f.NoteType = noteType;
    w.f.NotePtr = w.f.VersionId = notePtr;
    w.f.VerseList = std::move(list);
    w.f.SearchPtr = 1;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.text);
    return out;
  }
};

// ---- lists ----------------------------------------------------------------------------------

TEST(DispSrchLists, RemovingAnEntryMovesTheLaterEntriesAndTheSearchData) {
  struct Case {
    TVerseListArray list;
    TInt index;
    TVerseListArray expected;
  } cases[] = {
      {{3, 10, 20, 30, 2, 7, 8}, 2, {2, 10, 30, 2, 7, 8}},
      {{3, 10, 20, 30, 2, 7, 8}, 1, {2, 20, 30, 2, 7, 8}},
      {{3, 10, 20, 30, 2, 7, 8}, 3, {2, 10, 20, 2, 7, 8}},
      {{1, 10, 1, 9}, 1, {0, 1, 9}},
      {{2, 5, 6}, 2, {1, 5}},  // no search data after the entries
      // Outside 1..count nothing changes, also for an index inside the search data.
      {{3, 10, 20, 30, 2, 7, 8}, 0, {3, 10, 20, 30, 2, 7, 8}},
      {{3, 10, 20, 30, 2, 7, 8}, -1, {3, 10, 20, 30, 2, 7, 8}},
      {{3, 10, 20, 30, 2, 7, 8}, 4, {3, 10, 20, 30, 2, 7, 8}},
      {{}, 1, {}},
      // A count beyond the elements there are reads only what is there.
      {{9, 5, 6}, 2, {1, 5}},
  };
  for (const Case& c : cases) {
    TVerseListArray list = c.list;
    DispSrch_VLstClr(list, c.index);
    EXPECT_EQ(list, c.expected) << "index " << c.index;
  }
}

TEST(DispSrchLists, VersionMarkers) {
  TVerseListArray leading{4, kMarker + 2, kMarker + 1, 100, 200};
  EXPECT_EQ(DispXref_StripLeadingMarkers(leading), 1);
  EXPECT_EQ(leading, (TVerseListArray{2, 100, 200}));
  TVerseListArray inner{3, 100, kMarker + 2, 300};
  EXPECT_EQ(DispXref_StripLeadingMarkers(inner), -1);
  EXPECT_EQ(inner, (TVerseListArray{3, 100, kMarker + 2, 300}));
  TVerseListArray only{1, kMarker + 7};
  EXPECT_EQ(DispXref_StripLeadingMarkers(only), 7);
  EXPECT_EQ(only, (TVerseListArray{0}));
  // The version each index loads in; 31,102 is still a verse.
  const TVerseListArray list{5, 100, kMarker + 2, 300, kMarker, 31102};
  const TNotePtr expected[] = {9, 9, 2, 2, 0, 0};
  for (TInt i = 0; i <= 5; ++i) EXPECT_EQ(DispXref_VersionAt(list, i, 9), expected[i]) << "index " << i;
  EXPECT_FALSE(IsVersionMarker(31102));
  EXPECT_TRUE(IsVersionMarker(kMarker));
}

// ---- cross-reference windows -------------------------------------------------------------

TEST_F(DisplayLists, LeadingMarkerNamesTheVersionOfTheWholeList) {
  Window(ctXRF, 5, 0, {3, kMarker + 1, 100, 200});
  w.f.XrefVerseNo = 200;
  SrchXref_FormInit(w);
  EXPECT_FALSE(w.closed);
  EXPECT_EQ(w.f.NotePtr, 1);
  EXPECT_EQ(w.f.VersionId, 1);
  EXPECT_EQ(w.f.VerseList, (TVerseListArray{2, 100, 200}));
  EXPECT_EQ(w.Content(), (std::vector<std::string>{"100@1\\par \r\n", "200@1\\par \r\n"}));
  EXPECT_EQ(w.f.SrchIndexPtr, 2);
  EXPECT_EQ(w.f.NoteNmbr, 200);
  EXPECT_EQ(w.max, 2);
  EXPECT_EQ(w.pos, 2);
  ASSERT_FALSE(w.captions.empty());
  EXPECT_EQ(w.captions.back(), "{V200/1<-V200/1 (ASV) (2/2)}");
}

TEST_F(DisplayLists, InnerMarkerSwitchesTheVersesAfterItAndKeepsItsParagraph) {
  Window(ctXRF, 5, 0, {4, 100, kMarker + 2, 200, 300});
  w.f.XrefVerseNo = 16;
  SrchXref_FormInit(w);
  std::vector<std::pair<TInt, TNotePtr>> loaded;
  for (const auto& c : engine.verseTxt) loaded.emplace_back(c.verse, c.version);
  EXPECT_EQ(loaded, (std::vector<std::pair<TInt, TNotePtr>>{{100, 0}, {200, 2}, {300, 2}}));
  // Entry 2 (the marker) owns paragraph 2, so entry 4 is paragraph 4.
  const std::vector<std::string> content = w.Content();
  ASSERT_EQ(content.size(), 4u);
  EXPECT_EQ(content[1].find('@'), std::string::npos) << "the marker's placeholder: " << content[1];
  EXPECT_EQ(content[3], "300@2\\par \r\n");
  EXPECT_TRUE(Messages().empty()) << "a marker is no failure";
  // The caption of an entry after the marker names its version and its reference there.
  w.f.SrchIndexPtr = 4;
  EXPECT_EQ(DispXref_Caption(w.f, 300), "{V16<-V300/2 (WEB) (4/4)}");
}

TEST_F(DisplayLists, ListOfMarkersOnlyClosesTheWindowSilently) {
  Window(ctXRF, 5, 0, {2, kMarker + 1, kMarker + 2});
  SrchXref_FormInit(w);
  EXPECT_TRUE(w.closed);
  EXPECT_TRUE(engine.verseTxt.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisplayLists, UnreadableCrossReferencesGiveOneReport) {
  Window(ctXRF, 5, 0, {4, 100, 200, 300, 400});
  engine.failTxt = {100, 200, 300, 400};
  SrchXref_FormInit(w);
  // Every entry keeps its paragraph; one error box, one message, the rest logged.
  EXPECT_EQ(w.Content().size(), 4u);
  const auto shown = Messages();
  ASSERT_EQ(shown.size(), 1u);  // the Windows error text, with no engine text to add, is logged
  EXPECT_NE(shown[0].find("The cross-reference verse V100 could not be shown."), std::string::npos) << shown[0];
  int logged = 0;
  for (const std::string& line : gStartupLogList) logged += line.find("Cross Reference Display") != std::string::npos;
  EXPECT_EQ(logged, 4);  // the three entries after the first, and the Windows error text
}

TEST_F(DisplayLists, ThreeAlternatesGiveTheLayoutsWithTheVersionName) {
  struct Case {
    int format;
    std::size_t alternates;
    int style;
  } cases[] = {{1, 3, 7}, {2, 3, 8}, {3, 3, 9}, {0, 3, 0}, {10, 3, 10}, {1, 2, 1}, {3, 0, 3}};
  for (const Case& c : cases) {
    host.f.ShortBookNames = c.format;
    engine.verseTxt.clear();
    FakeWindow x;
    x.BoxStart(1);
    x.f.FormId = ctXRF;
    x.f.NoteType = 5;
    x.f.VerseList = {1, 100};
    x.f.AltVersions.assign(c.alternates, 1);
    ASSERT_TRUE(DispXref_FormLoadVerse(x, 1, 1, true, 0));
    ASSERT_EQ(engine.verseTxt.size(), 1u);
    EXPECT_EQ(engine.verseTxt[0].style, c.style) << "format " << c.format << ", " << c.alternates << " alternates";
  }
}

// ---- captions ------------------------------------------------------------------------------

TEST_F(DisplayLists, CaptionsOfBothKinds) {
  struct Case {
    TFormId kind;
    TNoteType noteType;
    TAltVersion alternates;
    TInt codePage;
    TInt xrefVerse;
    TInt x;
    bool debug;
    std::string expected;
  } cases[] = {
      // Search windows: the search text for code page 0, the entry by note type, each
      // alternate named.
      {ctSCH, 5, {}, 0, 0, 22, false, "{<love> (V22/1 ASV) (2/3)}"},
      {ctSCH, 5, {2}, 0, 0, 33, false, "{<love> (V33/1 ASV-WEB) (3/3)}"},
      {ctSCH, 5, {0, 2, 3}, 0, 0, 11, false, "{<love> (V11/1 ASV-KJV-WEB-YLT) (1/3)}"},
      {ctSCH, 4, {}, 0, 0, 22, false, "{<love> (V22/3 Mod) (2/3)}"},  // notes: the main version
      {ctSCH, 4, {}, 0, 0, 0, false, "{<love> (Mod) (4/3)}"},         // no reference; not in the list
      {ctSCH, 0, {}, 0, 0, 22, false, "{<love> (t#21 Mod) (2/3)}"},
      {ctSCH, 1, {}, 0, 0, 11, false, "{<love> (t#10 Mod) (1/3)}"},
      {ctSCH, 2, {}, 0, 0, 33, false, "{<love> (t#32 Mod) (3/3)}"},
      {ctSCH, 3, {}, 0, 0, 33, false, "{<love> (Mod) (3/3)}"},
      {ctSCH, 5, {}, 1, 0, 22, false, "{(V22/1 ASV) (2/3)}"},  // no search text, still mapped
      {ctSCH, 5, {}, 4, 0, 22, false, "(V22/1 ASV) (2/3)"},    // Greek: neither
      {ctSCH, 5, {}, 5, 0, 22, true, "(V22/1 ASV) (2/3) [1,3 2]"},
      // Cross references: where the list came from, the versions up to two alternates.
      {ctXRF, 5, {}, 0, 16, 22, false, "{V16/1<-V22/1 (ASV) (2/3)}"},
      {ctXRF, 5, {}, 0, 0, 22, false, "{V22/1 XF (ASV) (2/3)}"},
      {ctXRF, 5, {2}, 0, 16, 22, false, "{V16/1<-V22/1 (ASV-WEB) (2/3)}"},
      {ctXRF, 5, {0, 2, 3}, 0, 16, 22, false, "{V16/1<-V22/1 (2/3)}"},
      {ctXRF, 5, {}, 0, 16, 33, false, "{V16/1<-V33/1 (ASV) (3/3)}"},  // not the current entry
      {ctXRF, 5, {}, 4, 16, 22, true, "V16/1<-V22/1 (ASV) (2/3) [1,3 2]"},
  };
  for (const Case& c : cases) {
    TMdiChildFields f;
    f.FormId = c.kind;
    f.NoteType = c.noteType;
    f.NotePtr = 1;
    f.VersionId = 1;
    f.AltVersions = c.alternates;
    f.VerseList = {3, 11, 22, 33, 1, 99};
    f.SearchText = "love";
    f.XrefVerseNo = c.xrefVerse;
    f.SrchIndexLow = 1;
    f.SrchIndexHigh = 3;
    f.SrchIndexPtr = 2;
    f.MwpCntrl.Paragraphs = {{"H", 0}, {"T", 0}};
    engine.codePages = {{{c.noteType, 1}, c.codePage}};
    hooks.mainWindow.debug = c.debug;
    const std::string caption = c.kind == ctSCH ? DispSrch_Caption(f, c.x) : DispXref_Caption(f, c.x);
    EXPECT_EQ(caption, c.expected) << "kind " << int(c.kind) << ", note type " << int(c.noteType) << ", "
                                   << c.alternates.size() << " alternates";
  }
}

// ---- search windows -------------------------------------------------------------------------

TEST_F(DisplayLists, SearchListsTheVerifiedHits) {
  Window(ctSCH, 5, 0, {5, 10, 20, 30, 40, 50, 2, 7, 8});
  engine.verify = true;
  engine.noHit = {20, 50};
  engine.noMarkedText = {40};
  SrchXref_FormInit(w);
  EXPECT_FALSE(w.closed);
  EXPECT_EQ(w.f.VerseList, (TVerseListArray{3, 10, 30, 40, 2, 7, 8}));
  EXPECT_EQ(w.Content(),
            (std::vector<std::string>{"hit 10\\par \r\n", "hit 30\\par \r\n", "40@0\\par \r\n"}));
  EXPECT_EQ(w.f.SearchPtr, 4);
  EXPECT_EQ(w.f.SrchIndexHigh, 3);
  EXPECT_EQ(w.max, 3);
  EXPECT_EQ(w.f.NoteNmbr, 10);
  EXPECT_EQ(gVerseList, w.f.VerseList) << "a Bible search becomes the last verse list";
  EXPECT_EQ(w.captions.back(), "{<love> (V10 KJV) (1/3)}");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisplayLists, VerificationInBatchesShowsProgress) {
  // Entry 1 at once, then 2..n verified: after each batch of ten the caption shows the
  // candidate reached (none once the batch ended the list), then the final caption.
  const std::pair<TInt, std::vector<std::string>> cases[] = {
      {25, {"{<love> (V12 KJV) (12/25)}", "{<love> (V22 KJV) (22/25)}"}},
      {21, {"{<love> (V12 KJV) (12/21)}"}},
      {5, {}},
  };
  for (const auto& [n, expected] : cases) {
    FakeWindow x;
    x.f.FormId = ctSCH;
    x.f.NoteType = 5;
    x.f.VerseList = {n};
    for (TInt v = 1; v <= n; ++v) x.f.VerseList.push_back(v);
    x.f.VerseList.push_back(0);
    engine.verify = true;
    engine.hits = 0;
    SrchXref_FormInit(x);
    ASSERT_FALSE(x.captions.empty());
    EXPECT_EQ(std::vector<std::string>(x.captions.begin(), x.captions.end() - 1), expected) << n << " candidates";
    EXPECT_EQ(x.captions.back(), "{<love> (V1 KJV) (1/" + std::to_string(n) + ")}");
    EXPECT_EQ(engine.hits, n) << "every candidate is verified once";
  }
}

TEST_F(DisplayLists, NoHitLeftShowsOneMessageAndClosesANewWindow) {
  Window(ctSCH, 5, 0, {4, 10, 20, 30, 40, 0});
  engine.verify = true;
  engine.hitFails = {10, 20, 30, 40};
  SrchXref_FormInit(w);
  const auto shown = Messages();
  ASSERT_EQ(shown.size(), 2u) << "one report of the verification, then message 145";
  EXPECT_NE(shown[0].find("Search Elimination"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("No verses were found for love."), std::string::npos) << shown[1];
  EXPECT_TRUE(w.closed);
  EXPECT_FALSE(w.refreshed);
  EXPECT_EQ(w.captions.back(), "");
  EXPECT_TRUE(gVerseList.empty());
}

TEST_F(DisplayLists, NoHitLeftRestoresAReusedWindow) {
  Window(ctSCH, 5, 0, {2, 10, 20, 0});
  engine.verify = true;
  engine.noHit = {10, 20};
  w.historyEntries = 1;
  SrchXref_FormInit(w);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(w.closed);
  EXPECT_TRUE(w.refreshed);
  EXPECT_TRUE(w.toFront);
  EXPECT_EQ(w.historyEntries, 0);
}

TEST_F(DisplayLists, EmptyResultGoesBackWithoutAMessage) {
  Window(ctSCH, 5, 0, {0, 0});
  w.historyEntries = 1;
  SrchXref_FormInit(w);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(w.refreshed);
  EXPECT_FALSE(w.closed);
}

TEST_F(DisplayLists, UnreadableHitLeavesTheListAndTheRangeFollows) {
  Window(ctSCH, 5, 0, {5, 10, 20, 30, 40, 50, 1, 9});
  engine.schFails = {30};
  SrchXref_FormInit(w);
  EXPECT_EQ(w.f.VerseList, (TVerseListArray{4, 10, 20, 40, 50, 1, 9}));
  EXPECT_EQ(w.Content(), (std::vector<std::string>{"hit 10\\par \r\n", "hit 20\\par \r\n", "hit 40\\par \r\n",
                                                    "hit 50\\par \r\n"}));
  EXPECT_EQ(w.f.SrchIndexHigh, 4);
  EXPECT_EQ(w.max, 4);
  const auto shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Search Display"), std::string::npos);
  // The entry after the removed one: its caption and current verse.
  w.f.SrchIndexPtr = 3;
  EXPECT_EQ(w.CurrentVerse(), 40);
  EXPECT_EQ(DispSrch_Caption(w.f, 40), "{<love> (V40 KJV) (3/4)}");
}

TEST_F(DisplayLists, WindowClosedWhileTheFirstHitShowsStops) {
  Window(ctSCH, 5, 0, {3, 10, 20, 30, 0});
  engine.verify = true;
  w.eventsClose = true;
  SrchXref_FormInit(w);
  EXPECT_EQ(engine.hits, 1) << "nothing verified after the window closed";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DisplayLists, AlternatesStayOnlyBesideBiblesNotesCrossReferencesAndThemes) {
  const std::pair<std::uint8_t, bool> cases[] = {{0, true}, {6, true}, {7, true}, {21, true},
                                                 {3, false}, {4, false}, {8, false}, {1, false}};
  for (const auto& [code, keeps] : cases) {
    FakeWindow x;
    x.f.FormId = ctSCH;
    x.f.NoteType = code == 0 ? 5 : 2;
    x.f.NotePtr = 4;
    x.f.VerseList = {1, 7, 0};
    x.f.AltVersions = {1, 2};
    engine.moduleCodes = {{{x.f.NoteType, 4}, code}};
    engine.verseTxt.clear();
    SrchXref_FormInit(x);
    EXPECT_EQ(x.f.AltVersions.size(), keeps ? 2u : 0u) << "module code " << int(code);
    // Each entry: the hit, then the same verse in every alternate.
    const std::vector<std::string> expected =
        keeps ? std::vector<std::string>{"hit 7\\par \r\n", "7@1\\par \r\n", "7@2\\par \r\n"}
              : std::vector<std::string>{"hit 7\\par \r\n"};
    EXPECT_EQ(x.Content(), expected) << "module code " << int(code);
    // The alternates' more-versions flag: set but for the last one (the entry loads twice:
    // at once, then with the verified list).
    std::vector<bool> more;
    for (const auto& c : engine.verseTxt) more.push_back(c.alternate);
    EXPECT_EQ(more, (keeps ? std::vector<bool>{true, false, true, false} : std::vector<bool>{})) << "module code " << int(code);
  }
}

}  // namespace
