// labels: unit shell childwin partdetails
// The child-window manager without widgets, over a recording set of windows: creation-order
// iteration under another list order, the reuse search and the openers' reuse rules, the new
// window's rectangle, the dictionary hand-over, close-all with a window that refuses, refresh
// by kind; and the window-free rules of the document window (captions, short cuts, position
// texts, display flags, entries and versions of a paragraph).
#include "shell/documents/mdictl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/enginelinks.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/startup/shutdown.h"
#include "support/sandbox.h"

namespace {

class Host : public TMainWindowHost {
 public:
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

// Windows as records; the list order is the platform's (newest first, like z-order).
class Windows final : public TMdiWindows {
 public:
  struct Rec {
    TMdiChildFields f;
    TMdiWinState state = TMdiWinState::Normal;
    TSubWindow kind = TSubWindow::Child;
    bool refuseClose = false, closed = false;
    TMdiPending pending;
  };
  std::deque<std::unique_ptr<Rec>> list;
  std::vector<std::string> calls;
  TMdiChild* last = nullptr;
  bool failCreate = false;

  static TMdiChild* Ptr(Rec* r) { return reinterpret_cast<TMdiChild*>(r); }
  static Rec* R(TMdiChild* c) { return reinterpret_cast<Rec*>(c); }
  Rec& Add(TFormId kind, TNoteType noteType, TSubWindow sub = TSubWindow::Child) {
    auto r = std::make_unique<Rec>();
    r->kind = sub;
    r->f.IdentityTag = "MdiChild";
    r->f.SeqNo = NextChildSeqNo();
    r->f.FormId = kind;
    r->f.NoteType = noteType;
    list.push_front(std::move(r));
    return *list.front();
  }

  int SubWindowCount() override { return static_cast<int>(list.size()); }
  TSubWindow SubWindow(int i, TMdiChild*& c) override {
    c = Ptr(list[static_cast<std::size_t>(i)].get());
    return list[static_cast<std::size_t>(i)]->kind;
  }
  TMdiChild* ActiveSubWindow() override { return list.empty() ? nullptr : Ptr(list.front().get()); }
  TMdiChildFields& Fields(TMdiChild* c) override { return R(c)->f; }
  TMdiWinState WindowState(TMdiChild* c) override { return R(c)->state; }
  TMdiChild* Create(const TMdiPending& p) override {
    calls.push_back("Create " + std::to_string(p.Kind));
    if (failCreate) return nullptr;
    Rec& r = Add(p.Kind, p.NoteType);
    r.pending = p;
    r.f.NotePtr = p.NotePtr;
    return Ptr(&r);
  }
  bool FormInit(TMdiChild* c, const TFormInitArgs& a) override {
    Rec* r = R(c);
    r->f.FormId = a.FormId;
    r->f.NoteNmbr = a.NoteNmbr;
    r->f.VersionId = a.VersionId;
    r->f.VerseList = a.VerseList;
    r->f.AltVersions = a.AltVersions;
    calls.push_back("FormInit " + std::to_string(a.FormId) + " " + std::to_string(a.NoteNmbr));
    return true;
  }
  void FormRefresh(TMdiChild* c, TInt entry) override {
    calls.push_back("FormRefresh " + std::to_string(R(c)->f.SeqNo) + " " + std::to_string(entry));
  }
  void MenuAndTabs(TMdiChild* c, bool) override { calls.push_back("MenuAndTabs " + std::to_string(R(c)->f.SeqNo)); }
  void Close(TMdiChild* c) override {
    calls.push_back("Close " + std::to_string(R(c)->f.SeqNo));
    if (!R(c)->refuseClose) R(c)->closed = true;
  }
  void ProcessMessages() override {
    calls.push_back("ProcessMessages");
    std::erase_if(list, [](const std::unique_ptr<Rec>& r) { return r->closed; });
  }
  void SetLastOpened(TMdiChild* c) override { last = c; }
  TMdiChild* LastOpened() override { return last; }
  void ViewDictionary() override { calls.push_back("ViewDictionary"); }
};

class MdiCtlTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  Host host;
  Windows windows;
  void SetUp() override {
    gStartupLogPath = box.root();
    ResetMdiCtl();
    MdiForm = &host;
    host.f.WindowMode = 7;
    SetMdiWindows(&windows);
    gStartupLogList.clear();
    gMainVersion = 0;
  }
  void TearDown() override {
    SetMdiWindows(nullptr);
    MdiForm = nullptr;
    ResetMdiCtl();
    gStartupLogList.clear();
    gStartupLogPath.clear();
  }
  std::vector<int> Order() {
    std::vector<int> seq;
    int cursor = 0;
    TMdiChild* c = nullptr;
    while (GetChild(cursor, c)) seq.push_back(windows.Fields(c).SeqNo);
    return seq;
  }
};

TEST_F(MdiCtlTest, IterationFollowsCreationOrderSkippingClosingAndOtherForms) {
  windows.Add(ctVSN, 5);
  windows.Add(ctNTS, 4);
  windows.Add(ctVSN, 5, TSubWindow::EditorOrMedia);
  Windows::Rec& closing = windows.Add(ctXRF, 5);
  windows.Add(ctSCH, 5);
  closing.f.Closing = true;
  // A changed list order (a window raised) does not change the order.
  std::swap(windows.list[0], windows.list[4]);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(GetChildCount(), 5);
  EXPECT_EQ(GetChildren(2), nullptr);  // the editor
  // A window made during an iteration comes at its end.
  int cursor = 0;
  TMdiChild* c = nullptr;
  ASSERT_TRUE(GetChild(cursor, c));
  windows.Add(ctVSN, 5);
  std::vector<int> rest;
  while (GetChild(cursor, c)) rest.push_back(windows.Fields(c).SeqNo);
  EXPECT_EQ(rest, (std::vector<int>{2, 5, 6}));
}

TEST_F(MdiCtlTest, AForeignSubWindowOrTagRaises) {
  windows.Add(ctVSN, 5, TSubWindow::Foreign);
  int cursor = 0;
  TMdiChild* c = nullptr;
  try {
    GetChild(cursor, c);
    FAIL() << "no error";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "MdiCtl:GetChild - Invalid MDI Child Pointer");
  }
  windows.list.clear();
  windows.Add(ctVSN, 5).f.IdentityTag = "Other";
  cursor = 0;
  EXPECT_THROW(GetChild(cursor, c), VrnError);
}

TEST_F(MdiCtlTest, FindChildTakesTheFirstNotMinimisedOfTheKindsAndTypes) {
  windows.Add(ctVSN, 5).state = TMdiWinState::Minimized;
  windows.Add(ctNTS, 4);
  windows.Add(ctVSN, 5).state = TMdiWinState::Maximized;
  windows.Add(ctVSN, 5);
  TMdiChild* c = nullptr;
  ASSERT_TRUE(FindChild(ctVSN, ctVSN, 1u << 5, c));
  EXPECT_EQ(windows.Fields(c).SeqNo, 3);
  EXPECT_FALSE(FindChild(ctVSN, ctVSN, 1u << 4, c));
  EXPECT_EQ(c, nullptr);
  ASSERT_TRUE(FindChild(ctXRF, ctNTS, 1u << 4, c));
  EXPECT_EQ(windows.Fields(c).SeqNo, 2);
  windows.Add(ctNTS, 20);  // a note type above 15 is never found
  ASSERT_TRUE(FindChild(ctNTS, ctNTS, 0xFFFF, c));
  EXPECT_EQ(windows.Fields(c).SeqNo, 2);
}

TEST_F(MdiCtlTest, TB_TextReusesUnlessNewWindowFlagOutsideVrnStyle) {
  struct Case {
    const char* name;
    int mode;
    bool newWindow;
    bool reused;
  };
  for (const Case& k : {Case{"flag off", 7, false, true}, Case{"flag on", 7, true, false},
                        Case{"flag on in VRN style", 5, true, true}}) {
    SCOPED_TRACE(k.name);
    windows.list.clear();
    windows.calls.clear();
    host.f.WindowMode = k.mode;
    host.f.NewWindowFlg = k.newWindow;
    windows.Add(ctVSN, 5).state = TMdiWinState::Minimized;
    Windows::Rec& open = windows.Add(ctVSN, 5);
    ChildDisplays().SrchXref_FormInit = [](TMdiChild&) {};
    // The version opens: a window is turned to it only then.
    struct Opens : TDataSetSelector {
      bool SetMdsPtr(TNoteType, TNotePtr, int, int) override { return true; }
    } opens;
    TDataSetSelector* const saved = engineLinks().dataSets;
    engineLinks().dataSets = &opens;
    TB_Text(100, 1, {2}, 3);
    engineLinks().dataSets = saved;
    if (k.reused) {
      EXPECT_EQ(windows.list.size(), 2u);
      EXPECT_EQ(open.f.NotePtr, 1);
      EXPECT_EQ(open.f.VersionId, 1);
      EXPECT_EQ(open.f.AltVersions, TAltVersion{2});
      EXPECT_EQ(open.f.DisplayFlags, 3);
      EXPECT_EQ(windows.calls.front(), "FormRefresh " + std::to_string(open.f.SeqNo) + " 100");
      EXPECT_EQ(windows.last, Windows::Ptr(&open));
    } else {
      ASSERT_EQ(windows.list.size(), 3u);
      EXPECT_EQ(windows.calls, (std::vector<std::string>{"Create 2", "FormInit 2 100"}));
      EXPECT_EQ(windows.list.front()->f.DisplayFlags, 3);
      EXPECT_EQ(windows.last, Windows::Ptr(windows.list.front().get()));
    }
  }
}

// The search dialog reuses only a Bible result window: a notes result window opened before it
// keeps its list.
TEST_F(MdiCtlTest, TheSearchDialogReusesTheBibleResultWindowOnly) {
  ChildDisplays().DispSrch_FormInit = [](TMdiChild&) {};
  Windows::Rec& notes = windows.Add(ctSCH, 4);
  notes.f.VerseList = {1, 7};
  EXPECT_EQ(FindBibleResultWindow(), nullptr) << "no Bible result window yet";
  Windows::Rec& bible = windows.Add(ctSCH, 5);
  bible.f.VerseList = {1, 9};
  TMdiChild* found = FindBibleResultWindow();
  ASSERT_EQ(found, Windows::Ptr(&bible));
  gVerseList = {2, 10, 20};
  ReuseSearchWindow(found, 5, 0, 0, false);
  EXPECT_EQ(bible.f.VerseList, gVerseList);
  EXPECT_EQ(bible.f.SearchPtr, 1);
  EXPECT_EQ(notes.f.VerseList, (TVerseListArray{1, 7}));
  EXPECT_EQ(windows.last, Windows::Ptr(&bible));
}

TEST_F(MdiCtlTest, SearchAndCrossReferenceSwapOutsideAndInsideVrnStyle) {
  TChildDisplays& d = ChildDisplays();
  std::vector<std::string> displayed;
  d.SrchXref_FormInit = [](TMdiChild&) {};
  d.DispXref_FormInit = [&](TMdiChild&) { displayed.push_back("xref"); };
  d.DispSrch_FormInit = [&](TMdiChild&) { displayed.push_back("srch"); };
  gVerseList = {2, 10, 20};
  // Outside VRN style a search takes a cross-reference window; a list does not take a search.
  Windows::Rec& xref = windows.Add(ctXRF, 5);
  TB_Srch(5, 0, 0, false);
  EXPECT_EQ(xref.f.FormId, ctSCH);
  EXPECT_EQ(xref.f.VerseList, gVerseList);
  EXPECT_EQ(xref.f.SearchPtr, 1);
  TB_Xref({1, 30}, 0, 30, 0, {}, true, false);
  EXPECT_EQ(windows.list.size(), 2u);
  EXPECT_EQ(xref.f.FormId, ctSCH);
  // In VRN style the other way round.
  windows.list.clear();
  host.f.WindowMode = 5;
  Windows::Rec& search = windows.Add(ctSCH, 5);
  TB_Xref({1, 30}, 0, 30, 0, {}, true, false);
  EXPECT_EQ(search.f.FormId, ctXRF);
  EXPECT_EQ(search.f.XrefVerseNo, 30);
  EXPECT_TRUE(search.f.TSKXrefs);
  EXPECT_EQ(search.f.VerseList, (TVerseListArray{1, 30}));
  TB_Srch(5, 0, 0, false);
  EXPECT_EQ(windows.list.size(), 2u);
  EXPECT_EQ(displayed, (std::vector<std::string>{"srch", "xref"}));
}

TEST_F(MdiCtlTest, OpenersWithoutADisplayMakeNoWindowAndLog) {
  gStartupLogList.clear();
  TB_Xref({1, 5}, 0, 5, 0, {}, false, false);
  TB_Srch(5, 0, 0, false);
  EXPECT_FALSE(TB_Note("", 4, 0, 5, "", false));
  TB_Image("", 0, 1, 12, -1, false);
  EXPECT_TRUE(windows.list.empty());
  ASSERT_EQ(gStartupLogList.size(), 4u);
  EXPECT_NE(gStartupLogList[0].find("TB_Xref: no cross-reference window"), std::string::npos);
  EXPECT_NE(gStartupLogList[3].find("TB_Image: no image window"), std::string::npos);
}

TEST_F(MdiCtlTest, TB_NoteIsFalseWhenNoWindowWasMade) {
  ChildDisplays().DispNote_FormInit = [](TMdiChild&, int) {};
  windows.failCreate = true;
  EXPECT_FALSE(TB_Note("", 4, 0, 5, "", false));
  windows.failCreate = false;
  EXPECT_TRUE(TB_Note("", 4, 0, 5, "x", true));
  ASSERT_EQ(windows.list.size(), 1u);
  EXPECT_TRUE(windows.list.front()->f.CreatedFromDictionary);
  EXPECT_EQ(windows.last, Windows::Ptr(windows.list.front().get()));
}

TEST_F(MdiCtlTest, PrefixRoutineStopsReadingAndForgetsTheLastOpened) {
  Windows::Rec& a = windows.Add(ctVSN, 5);
  windows.last = Windows::Ptr(&a);
  MdiPrefixRoutine();
  EXPECT_TRUE(a.f.AudioInterrupt);
  EXPECT_EQ(LastOpenedChild(), nullptr);
}

TEST_F(MdiCtlTest, CloseAllStopsWhenARoundClosedNone) {
  windows.Add(ctVSN, 5);
  Windows::Rec& playing = windows.Add(ctVSN, 5);
  playing.refuseClose = true;
  playing.f.CaptionText = "<John 3:16> (KJV)";
  windows.Add(ctNTS, 4);
  MdiCloseAll();
  ASSERT_EQ(windows.list.size(), 1u);
  EXPECT_TRUE(playing.f.ClosedByCloseAll);
  EXPECT_EQ(std::count(windows.calls.begin(), windows.calls.end(), "ProcessMessages"), 2);
  ASSERT_FALSE(gStartupLogList.empty());
  EXPECT_EQ(gStartupLogList.back(), "MdiCloseAll: window stayed open: <John 3:16> (KJV)");
  playing.refuseClose = false;
  MdiCloseAll();
  EXPECT_TRUE(windows.list.empty());
}

// The empty set is no longer the desktop the user loaded: its name goes with its windows.
TEST_F(MdiCtlTest, CloseAllMakesTheDefaultDesktopCurrent) {
  host.f.DeskTopName = "Romans";
  windows.Add(ctVSN, 5);
  MdiCloseAll();
  EXPECT_TRUE(windows.list.empty());
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
}

// Closing the program first stops a reading in any window, which would otherwise go on and
// keep the audio busy.
TEST_F(MdiCtlTest, ClosingTheProgramStopsAReadingFirst) {
  Windows::Rec& reading = windows.Add(ctVSN, 5);
  reading.f.AudioInterrupt = false;
  EXPECT_TRUE(FormClose(host));
  EXPECT_TRUE(reading.f.AudioInterrupt);
}

TEST_F(MdiCtlTest, RefreshByKindAndUpdateChildren) {
  windows.Add(ctVSN, 5).f.NoteNmbr = 7;
  windows.Add(ctNTS, 4).f.NoteNmbr = 8;
  windows.Add(ctXRF, 5).f.NoteNmbr = 9;
  MdiRefresh((1u << ctVSN) | (1u << ctXRF));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"FormRefresh 1 7", "FormRefresh 3 9"}));
  windows.calls.clear();
  EXPECT_TRUE(MdiUpdateChildren());
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"MenuAndTabs 1", "MenuAndTabs 2", "MenuAndTabs 3"}));
}

TEST_F(MdiCtlTest, NewWindowRectangles) {
  TMdiMakeFacts facts;
  facts.childArea = {150, 0, 600, 400};
  facts.readyFlag = true;
  const Tiling::TRect empty{};
  struct Case {
    const char* name;
    int mode;
    bool anyChild, ready, single;
    TFormId kind;
    Tiling::TRect want;
  };
  const Case cases[] = {
      {"first window fills the area", 7, false, true, false, ctVSN, {150, 0, 600, 400}},
      {"not in cascade", 1, false, true, false, ctVSN, {150, 0, 0, 0}},
      {"not in VRN style", 5, false, true, false, ctVSN, {150, 0, 0, 0}},
      {"not before ready", 2, false, false, false, ctVSN, {150, 0, 0, 0}},
      {"not the second", 2, true, true, false, ctVSN, {150, 0, 0, 0}},
      {"not an image", 2, false, true, false, ctIMG, {150, 0, 0, 0}},
      {"tile single window", 1, true, true, true, ctNTS, {150, 0, 600, 400}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TMdiMakeFacts x = facts;
    x.windowMode = k.mode;
    x.anyChild = k.anyChild;
    x.readyFlag = k.ready;
    x.tileSingleWindow = k.single;
    const TMdiPending p = MdiMakePending(x, k.kind, TMdiWinState::Normal, empty, 5, 1);
    EXPECT_EQ((Tiling::TRect{p.Left, p.Top, p.Width, p.Height}), k.want);
    EXPECT_EQ(p.Kind, k.kind);
    EXPECT_EQ(p.NotePtr, 1);
  }
  // Tile Single Window leaves a minimised window minimised; the custom class rectangle in
  // mode 7, cut to the area; the image's own rectangle.
  facts.tileSingleWindow = true;
  facts.anyChild = true;
  TMdiPending p = MdiMakePending(facts, ctVSN, TMdiWinState::Minimized, {160, 10, 50, 50}, 5, 0);
  EXPECT_EQ(p.State, TMdiWinState::Minimized);
  EXPECT_EQ(p.Width, 50);
  facts.tileSingleWindow = false;
  facts.anyChild = false;
  facts.windowMode = 7;
  facts.customRect = true;
  facts.custom = {400, 100, 500, 200};
  p = MdiMakePending(facts, ctVSN, TMdiWinState::Normal, empty, 5, 0);
  EXPECT_EQ((Tiling::TRect{p.Left, p.Top, p.Width, p.Height}), (Tiling::TRect{400, 100, 350, 200}));
  // A first window that comes with a place (a desktop's) keeps it, in every mode and over a
  // stored class rectangle; Tile Single Window still gives it the area.
  for (int mode : {2, 6, 7}) {
    SCOPED_TRACE(mode);
    TMdiMakeFacts x = facts;
    x.windowMode = mode;
    p = MdiMakePending(x, ctVSN, TMdiWinState::Normal, {160, 12, 340, 220}, 5, 0);
    EXPECT_EQ((Tiling::TRect{p.Left, p.Top, p.Width, p.Height}), (Tiling::TRect{160, 12, 340, 220}));
    x.tileSingleWindow = true;
    p = MdiMakePending(x, ctVSN, TMdiWinState::Normal, {160, 12, 340, 220}, 5, 0);
    EXPECT_EQ((Tiling::TRect{p.Left, p.Top, p.Width, p.Height}), facts.childArea);
  }
  EXPECT_EQ(ImageRectangle({0, 0, 795, 555}), (Tiling::TRect{297, 177, 200, 200}));
}

TEST(MdiChildRules, PopMenuCaptionShortCut) {
  struct Case {
    const char* caption;
    const char* text;
    const char* shortCut;
  };
  for (const Case& k : {Case{"Next =&N", "Next", "N"}, Case{"&Help", "&Help", ""}, Case{"Odd =&", "Odd =&", ""},
                        Case{"Copy =&Cx", "Copy", "C"}, Case{"A=&B", "A=&B", ""}}) {
    std::string shortCut;
    EXPECT_EQ(PopMenuCaption(k.caption, shortCut), k.text) << k.caption;
    EXPECT_EQ(shortCut, k.shortCut) << k.caption;
  }
}

TEST(MdiChildRules, CaptionMarkFollowsSyncScrollingByNoteType) {
  for (TNoteType t : {0, 1, 4, 5}) {
    EXPECT_EQ(ChildCaption("<John 3:16>", false, t), "<John 3:16>~");
    EXPECT_EQ(ChildCaption("<John 3:16>", true, t), "<John 3:16>");
  }
  for (TNoteType t : {2, 3, 6}) EXPECT_EQ(ChildCaption("Topic", false, t), "Topic");
}

TEST(MdiChildRules, PositionTargets) {
  struct Case {
    const char* text;
    bool act, selStart;
    TInt caret;
    const char* find;
  };
  for (const Case& k : {Case{"   ", false, false, 0, ""}, Case{"SelStart=42", true, true, 42, " "},
                        Case{"SelStart=abc", true, true, 0, " "}, Case{"in the \\beginning", true, false, 0, "in the eginning"},
                        Case{"\\SelStart=5", true, false, 0, "elStart=5"}, Case{"a\\", true, false, 0, "a"}}) {
    const TPositionTarget t = PositionTarget(k.text);
    EXPECT_EQ(t.Act, k.act) << k.text;
    if (!k.act) continue;
    EXPECT_EQ(t.SelStart, k.selStart) << k.text;
    EXPECT_EQ(t.Caret, k.caret) << k.text;
    EXPECT_EQ(t.Text, k.find) << k.text;
  }
}

TEST(MdiChildRules, DisplayFlagMask) {
  // Attribute bits 0, 3 and 4 allow flag bits 0, 1 and 2; upper flag bits stay.
  EXPECT_EQ(DisplayFlagMask(0x01), 0x01);
  EXPECT_EQ(DisplayFlagMask(0x08), 0x02);
  EXPECT_EQ(DisplayFlagMask(0x10), 0x04);
  EXPECT_EQ(DisplayFlagMask(0x06), 0x00);
  EXPECT_EQ(ChildDisplayFlags(0xFF, 5, 0x01, {}), 0xF9);
  EXPECT_EQ(ChildDisplayFlags(0xFF, 5, 0x01, {0x10}), 0xFD);
  EXPECT_EQ(ChildDisplayFlags(0x0A, 5, 0x19, {}), 0x0A);
  EXPECT_EQ(ChildDisplayFlags(0xFF, 4, 0x19, {}), 0xF8);
}

TEST(MdiChildRules, EntriesAndVersionsOfParagraphs) {
  TMdiChildFields f;
  f.VersionId = 3;
  // Without alternates the paragraph is the entry.
  EXPECT_EQ(AltNumber(f, 5), 5);
  EXPECT_EQ(CurrentVersion(f, 5), 3);
  f.FormId = ctVSN;
  f.SrchIndexLow = 100;
  EXPECT_EQ(CurrentVerse(f, 1), 100);
  // Three alternates: four paragraphs per entry, the primary first.
  f.AltVersions = {7, 8, 9};
  EXPECT_EQ(NumberOfVersions(f), 4);
  struct Case {
    TInt paragraph, entry;
    TNotePtr version;
  };
  for (const Case& k : {Case{1, 1, 3}, Case{2, 1, 7}, Case{4, 1, 9}, Case{5, 2, 3}, Case{8, 2, 9}}) {
    EXPECT_EQ(AltNumber(f, k.paragraph), k.entry) << k.paragraph;
    EXPECT_EQ(CurrentVersion(f, k.paragraph), k.version) << k.paragraph;
  }
  EXPECT_EQ(CurrentVerse(f, 6), 101);
  f.FormId = ctXRF;
  f.VerseList = {3, 40, 50, 60};
  f.SrchIndexLow = 2;
  EXPECT_EQ(CurrentVerse(f, 1), 50);
  EXPECT_EQ(CurrentVerse(f, 5), 60);
  EXPECT_EQ(CurrentVerse(f, 9), 0);  // past the list
  f.FormId = ctNTS;
  f.NoteNmbr = 12;
  EXPECT_EQ(CurrentVerse(f, 3), 12);
  f.FormId = ctIMG;
  EXPECT_EQ(CurrentVerse(f, 3), 0);
  f.FormId = ctVSN;
  f.TotalVerses = 31102;
  EXPECT_EQ(GetVerseList(f, 0), 31102);
  EXPECT_EQ(GetVerseList(f, 17), 17);
}

}  // namespace
