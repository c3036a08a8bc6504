// labels: unit mainwindow quickstudy
// The Quick Study panel without widgets: its layout over the client width and the panel's
// height, its height and placement over the main window's facts, the search mode, and the
// routines and handlers over a recording view, recording dictionary routines and a
// recording child-window manager.
#include "shell/mainwindow/quickstudy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menutable.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

// ---- geometry ----------------------------------------------------------------------------------

TEST(QSFormLayout, WidthsFollowTheClientWidth) {
  const struct {
    int client, w, inner, searchWidth, helpLeft;
  } rows[] = {
      {960, 160, 132, 61, 81},   // a sixth of the client
      {120, 148, 120, 55, 75},   // 20 - 8 < 2 x 55 + 30: two buttons and three margins + 8
      {600, 148, 120, 55, 75},   // a sixth (100) would not hold the buttons either
      {888, 148, 120, 55, 75},   // a sixth is 148: just enough room
      {894, 149, 121, 55, 75},
      {1200, 200, 172, 81, 101},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.client);
    const TQSLayout l = QSFormLayout(r.client, 600, 8, 55);
    EXPECT_EQ(l.DictionaryWidth, r.w);
    EXPECT_EQ(l.Inner, r.inner);
    EXPECT_EQ(l.PanelWidth, r.w - 8);
    EXPECT_EQ(l.CmdSearch.left, 10);
    EXPECT_EQ(l.CmdSearch.width, r.searchWidth);
    EXPECT_EQ(l.CmdHelp.left, r.helpLeft);
    EXPECT_EQ(l.CmdHelp.width, r.searchWidth);
    for (const TQSRect* c : {&l.EntryLab, &l.Entry, &l.ItemsLab, &l.DictionariesLab, &l.Dictionaries,
                             &l.LibraryItemsLab, &l.LibraryItems, &l.LibrariesLab, &l.Libraries}) {
      EXPECT_EQ(c->left, 10);
      EXPECT_EQ(c->width, r.inner);
    }
    EXPECT_EQ(l.Items.width, r.inner - 13);
    EXPECT_EQ(l.ScrollBar.left, 10 + r.inner - 13);
  }
}

TEST(QSFormLayout, ControlsStackInTheirOrderFromTopToBottom) {
  for (const int ch : {600, 420, 1000}) {
    SCOPED_TRACE(ch);
    const TQSLayout l = QSFormLayout(960, ch, 8, 55);
    const TQSRect* order[] = {&l.EntryLab, &l.Entry, &l.CmdSearch, &l.ItemsLab, &l.Items,
                              &l.DictionariesLab, &l.Dictionaries, &l.LibraryItemsLab, &l.LibraryItems,
                              &l.LibrariesLab, &l.Libraries};
    for (std::size_t i = 1; i < std::size(order); ++i)
      EXPECT_LE(order[i - 1]->top + order[i - 1]->height, order[i]->top) << "control " << i;
    EXPECT_EQ(l.Libraries.top + l.Libraries.height, ch - 10);
    EXPECT_EQ(l.ScrollBar.top, l.Items.top);
    EXPECT_EQ(l.ScrollBar.height, l.Items.height);
    EXPECT_EQ(l.LibraryItems.height, l.Items.height);
    EXPECT_EQ(l.CmdHelp.top, l.CmdSearch.top);
  }
  // 600: libraries 500, their label 480; dictionaries first at 385 under 365; t = (365 - 110
  // - 20 - 10) div 2 = 112; then the dictionaries move up under the items and the library
  // below them.
  const TQSLayout l = QSFormLayout(960, 600, 8, 55);
  EXPECT_EQ(l.Libraries.top, 500);
  EXPECT_EQ(l.LibrariesLab.top, 480);
  EXPECT_EQ(l.Items.top, 110);
  EXPECT_EQ(l.Items.height, 112);
  EXPECT_EQ(l.DictionariesLab.top, 227);
  EXPECT_EQ(l.Dictionaries.top, 247);
  EXPECT_EQ(l.LibraryItemsLab.top, 342);
  EXPECT_EQ(l.LibraryItems.top, 362);
  EXPECT_EQ(l.LibraryItems.height, 112);
}

TEST(QuickStudyHeight, TheDocumentAreaLessAStatusLineForMinimisedWindows) {
  TWinSizeFacts f;
  f.ClientWidth = 900;
  f.ClientHeight = 700;
  f.ToolBarShown = f.StatusShown = true;
  f.ToolBarHeight = 42;
  f.StatusHeight = 20;
  EXPECT_EQ(QuickStudyHeightOf(f, false), 700 - 5 - 42 - 20);
  EXPECT_EQ(QuickStudyHeightOf(f, true), 700 - 5 - 42 - 20 - 20);
  f.ToolBarShown = false;
  EXPECT_EQ(QuickStudyHeightOf(f, false), 700 - 5 - 20);
}

TEST(TrackParentForm, PlacesThePanelBelowTheToolBar) {
  TWinSizeFacts f;
  f.ClientWidth = 960;
  f.ClientHeight = 700;
  f.ToolBarShown = f.StatusShown = true;
  f.ToolBarHeight = 42;
  f.StatusHeight = 20;
  const struct {
    const char* name;
    bool toolBar;
    int width;
    TQSRect current;
    bool complete, editor;
    bool visible, set;
    TQSRect want;
  } rows[] = {
      {"new", true, 160, {0, 0, 0, 0}, false, false, true, true, {0, 44, 165, 633}},
      {"no tool bar", false, 160, {0, 44, 165, 633}, false, false, true, true, {0, 2, 165, 633}},
      {"in place", true, 160, {0, 44, 165, 633}, false, false, true, false, {0, 44, 165, 633}},
      {"width - 5 stays", true, 160, {0, 44, 155, 633}, false, false, true, false, {0, 44, 155, 633}},
      {"laid-out width", true, 160, {0, 44, 152, 633}, false, false, true, true, {0, 44, 165, 633}},
      {"hidden keeps width", true, -160, {0, 44, 152, 600}, false, false, false, true, {0, 44, 152, 633}},
      {"editor after start", true, 160, {0, 44, 165, 633}, true, true, false, false, {0, 44, 165, 633}},
      {"editor during start", true, 160, {0, 44, 165, 633}, false, true, true, false, {0, 44, 165, 633}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TQSTrackIn in;
    in.Facts = f;
    in.ShowToolBar = r.toolBar;
    in.DictionaryWidth = r.width;
    in.Current = r.current;
    in.StartupComplete = r.complete;
    in.EditorOpen = r.editor;
    const TQSTrack t = TrackParentFormPlace(in);
    EXPECT_EQ(t.Visible, r.visible);
    EXPECT_EQ(t.SetBounds, r.set);
    EXPECT_EQ(t.Bounds, r.want);
  }
}

TEST(QuickStudySearchMode, WordSearchForASingleWord) {
  const struct {
    const char* entry;
    int mode;
  } rows[] = {{"grace", 1}, {"  grace ", 1}, {"grace of God", 0}, {"John 3:16", 0}, {"", 0}, {"   ", 0}};
  for (const auto& r : rows) EXPECT_EQ(QuickStudySearchMode(r.entry), r.mode) << '"' << r.entry << '"';
}

// ---- routines over recorders -------------------------------------------------------------------

class FakeView : public TQuickStudyView {
 public:
  TQSCaptions captions;
  TQSRect bounds;
  bool visible = false, searchEnabled = true, minimized = false;
  std::string entry;
  std::vector<int> histories;
  std::vector<TQSLayout> layouts;
  int dictionaryShows = 0, libraryShows = 0, focused = 0, sorts = 0;
  TLibraryModulesBox shownDictionaries;

  void SetCaptions(const TQSCaptions& c) override { captions = c; }
  TQSRect PanelBounds() const override { return bounds; }
  void SetPanelBounds(const TQSRect& b) override { bounds = b; }
  int PanelClientHeight() const override { return bounds.height; }
  bool PanelVisible() const override { return visible; }
  void SetPanelVisible(bool on) override { visible = on; }
  void ApplyLayout(const TQSLayout& l) override {
    layouts.push_back(l);
    bounds.width = l.PanelWidth;
  }
  int ItemsRowsPerPage() const override { return 7; }
  std::string EntryText() const override { return entry; }
  void SetEntryText(const std::string& text) override {
    entry = text;
    QSDictionaryEntryChange();
  }
  void LoadEntryHistory(int type) override { histories.push_back(type); }
  void FocusEntry() override { ++focused; }
  void SetSearchEnabled(bool on) override { searchEnabled = on; }
  bool SearchEnabled() const override { return searchEnabled; }
  void ShowDictionaryView(const TDictionary& d) override {
    ++dictionaryShows;
    shownDictionaries = d.ModulesBox;
  }
  void ShowLibraryView(const TLibraryView&) override { ++libraryShows; }
  void SortModules(TLibraryModulesBox& box, int) override {
    ++sorts;
    const std::string selected = box.ItemIndex >= 0 ? box.Items[static_cast<std::size_t>(box.ItemIndex)] : "";
    std::sort(box.Items.begin(), box.Items.end());
    box.ItemIndex = -1;
    for (std::size_t i = 0; i < box.Items.size(); ++i)
      if (box.Items[i] == selected) box.ItemIndex = static_cast<int>(i);
  }
  void SetItemsFont(const TEngineFont&) override {}
  bool ChildMinimized() const override { return minimized; }
};

class FakeHost : public TMainWindowHost, public TWinSizeHost {
 public:
  FakeView view;
  TMenuTree tree;
  int clientWidth = 960, clientHeight = 700;
  FakeHost() {
    for (const TMenuCommand& c : MenuCommandTable()) tree.BindItem(c.value, c.item);
  }
  void CloseWindow() override {}
  int ClientWidth() const override { return clientWidth; }
  int WindowWidth() const override { return clientWidth; }
  int WindowHeight() const override { return clientHeight; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TMenuModel* Menu() override { return &tree; }
  TQuickStudyView* QuickStudy() override { return &view; }
  TWinSizeFacts WinSizeFacts() const override {
    TWinSizeFacts w;
    w.ClientWidth = clientWidth;
    w.ClientHeight = clientHeight;
    w.ToolBarShown = w.StatusShown = true;
    w.ToolBarHeight = 42;
    w.StatusHeight = 20;
    w.PanelWidth = f.DictionaryWidth > 0 ? view.bounds.width : 0;
    return w;
  }
};

// Answers a fixed look-up and remembers every call with the module it named.
class RecordingRoutines : public TDictionaryViewRoutines {
 public:
  struct Call {
    std::string routine;
    TNoteType noteType;
    TNotePtr notePtr;
    std::string text;
    int value = 0;
  };
  std::vector<Call> calls;
  int found = -1;
  bool handles = false;
  std::string seeAlso;  // DictionaryExec puts it into the entry box
  TStringList dictionaries;

  void ShowDictionary(TNoteType& t, TNotePtr p, TDictionary& view) override {
    calls.push_back({"ShowDictionary", t, p, ""});
    view.ModulesBox.Items = dictionaries;
    view.ModulesBox.ItemIndex = dictionaries.empty() ? -1 : 0;
    t = 2;
  }
  int DictionaryEntryChangeRtn(TNoteType t, TNotePtr p, const std::string& text, TDictionary&) override {
    calls.push_back({"DictionaryEntryChangeRtn", t, p, text});
    return found;
  }
  bool DictionaryItemsKeyDownRtn(TNoteType t, TNotePtr p, int key, TDictionary&) override {
    calls.push_back({"DictionaryItemsKeyDownRtn", t, p, "", key});
    return handles;
  }
  bool DictionaryMouseWheel(TNoteType t, TNotePtr p, TDictionary&, int delta) override {
    calls.push_back({"DictionaryMouseWheel", t, p, "", delta});
    return handles;
  }
  void DictionaryExec(TNoteType t, TNotePtr p, TInt& n, TDictionary& view) override {
    calls.push_back({"DictionaryExec", t, p, view.EntryText, n});
    if (!seeAlso.empty()) view.EntryText = seeAlso;
  }
  int SetDictionaryWindowSize(int rows, TDictionary&) override {
    calls.push_back({"SetDictionaryWindowSize", 0, 0, "", rows});
    return rows;
  }
  int Count(const std::string& routine) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.routine == routine; }));
  }
};

class RecordingChildWindows : public TChildWindows {
 public:
  std::vector<std::string> focused;
  int children = 0;
  bool GetChild(int& cursor, TMdiChild*& child) override {
    child = cursor < children ? reinterpret_cast<TMdiChild*>(static_cast<std::intptr_t>(0x100 + cursor)) : nullptr;
    ++cursor;
    return child != nullptr;
  }
  void FocusChild(TMdiChild* child, const std::string& tag) override {
    focused.push_back(std::to_string(reinterpret_cast<std::intptr_t>(child)) + " " + tag);
  }
};

class QuickStudyRoutines : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  FakeHost host;
  RecordingRoutines routines;
  RecordingChildWindows windows;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[220] = {"Quick Study", "Look up:", "Entries", "Dictionaries", "Library Items", "Libraries", "Search"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    ext.mainFields.captions[plat::kCaptionHelp] = "Help";
    InitialKeyRtns();
    ResetQuickStudy();
    MdiForm = &host;
    winSizeHost() = &host;
    SetDictionaryViewRoutines(&routines);
    SetChildWindows(&windows);
    host.f.DeskTopLoaded = true;
    host.f.QSDictionaryNotePtr = -1;
  }
  void TearDown() override {
    SetChildWindows(nullptr);
    SetDictionaryViewRoutines(nullptr);
    winSizeHost() = nullptr;
    MdiForm = nullptr;
    ResetQuickStudy();
    KeyEnd();
    ResetMsgs();
  }
  // Creates the panel at a sixth of the client width.
  void Create() {
    host.f.DictionaryWidth = 160;
    ASSERT_TRUE(CreateQuickStudyForm());
  }
};

TEST_F(QuickStudyRoutines, CreatedOnceOnlyWhileShownWithTheCaptionsOfItsSection) {
  host.f.DictionaryWidth = -160;
  EXPECT_FALSE(CreateQuickStudyForm());
  EXPECT_FALSE(host.f.QSCreated);
  EXPECT_EQ(QuickStudyText(), "");

  QSFormCreateInit();
  EXPECT_EQ(host.view.captions.Panel, "Quick Study");
  EXPECT_EQ(host.view.captions.DictionaryEntryLab, "Look up:");
  EXPECT_EQ(host.view.captions.DictionaryItemsLab, "Entries");
  EXPECT_EQ(host.view.captions.DictionariesLab, "Dictionaries");
  EXPECT_EQ(host.view.captions.LibraryItemsLab, "Library Items");
  EXPECT_EQ(host.view.captions.LibrariesLab, "Libraries");
  EXPECT_EQ(host.view.captions.CmdSearch, "Search");
  EXPECT_EQ(host.view.captions.CmdHelp, "Help");

  routines.dictionaries = {"Zeta - Last", "Alpha - First"};
  Create();
  EXPECT_TRUE(host.f.QSCreated);
  EXPECT_TRUE(host.view.visible);
  EXPECT_FALSE(host.view.searchEnabled);
  EXPECT_EQ(host.f.QSMargin, 8);
  EXPECT_EQ(host.f.QSButtonWidth, 55);
  EXPECT_EQ(host.view.histories, std::vector<int>{kQuickStudyHistory});
  // The dictionaries sorted, the first one found still selected.
  EXPECT_EQ(host.view.shownDictionaries.Items, (TStringList{"Alpha - First", "Zeta - Last"}));
  EXPECT_EQ(host.view.shownDictionaries.ItemIndex, 1);
  // Laid out: the panel below the tool bar, as high as the document area, W - QSMargin wide.
  ASSERT_FALSE(host.view.layouts.empty());
  EXPECT_EQ(host.view.bounds, (TQSRect{0, 44, 152, 633}));
  EXPECT_EQ(host.f.DictionaryWidth, 160);
  EXPECT_GE(host.view.focused, 1);

  const int shows = routines.Count("ShowDictionary");
  EXPECT_TRUE(CreateQuickStudyForm());
  EXPECT_EQ(routines.Count("ShowDictionary"), shows);
  host.view.entry = "  grace ";
  EXPECT_EQ(QuickStudyText(), "grace");
}

TEST_F(QuickStudyRoutines, HidingAndShowingKeepsTheWidthOrASixthWhenLarger) {
  Create();
  ASSERT_EQ(host.f.DictionaryWidth, 160);
  host.tree.SetChecked(miWindowQuickStudyMenu, true);

  WindowQuickStudyMenuClick();
  EXPECT_FALSE(host.tree.Checked(miWindowQuickStudyMenu));
  EXPECT_EQ(host.f.DictionaryWidth, -160);
  EXPECT_FALSE(host.view.visible);

  WindowQuickStudyMenuClick();
  EXPECT_TRUE(host.tree.Checked(miWindowQuickStudyMenu));
  EXPECT_EQ(host.f.DictionaryWidth, 160);
  EXPECT_TRUE(host.view.visible);
  EXPECT_EQ(host.view.bounds.width, 152);

  // Hidden, then the window grows: the panel comes back at a sixth of the new width.
  WindowQuickStudyMenuClick();
  host.clientWidth = 1200;
  WindowQuickStudyMenuClick();
  EXPECT_EQ(host.f.DictionaryWidth, 200);
  EXPECT_EQ(host.view.bounds.width, 192);
}

TEST_F(QuickStudyRoutines, SearchIsEnabledOnlyForTextTheDictionaryHas) {
  Create();
  host.f.QSDictionaryNoteType = 2;
  host.f.QSDictionaryNotePtr = 4;
  const struct {
    const char* text;
    int found;
    bool enabled;
    int lookups;
  } rows[] = {{"grace", 17, true, 1}, {"gracx", -1, false, 1}, {"", 17, false, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    routines.calls.clear();
    routines.found = r.found;
    host.view.searchEnabled = !r.enabled;
    host.view.entry = r.text;
    QSDictionaryEntryChange();
    EXPECT_EQ(host.view.searchEnabled, r.enabled);
    ASSERT_EQ(routines.Count("DictionaryEntryChangeRtn"), r.lookups);
    if (r.lookups) {
      EXPECT_EQ(routines.calls[0].noteType, 2);
      EXPECT_EQ(routines.calls[0].notePtr, 4);
      EXPECT_EQ(routines.calls[0].text, r.text);
    }
  }
}

TEST_F(QuickStudyRoutines, EnterWithASingleWordOpensTheDictionaryEntry) {
  Create();
  host.f.QSDictionaryNoteType = 2;
  host.f.QSDictionaryNotePtr = 3;
  host.f.QSDictionaryNoteIndex = 0;
  host.view.entry = " grace ";
  EXPECT_FALSE(QSDictionaryEntryKeyDown(kQSKeyEnter + 1));
  EXPECT_EQ(routines.Count("DictionaryExec"), 0);
  EXPECT_TRUE(QSDictionaryEntryKeyDown(kQSKeyEnter));
  ASSERT_EQ(routines.Count("DictionaryExec"), 1);
  const auto exec = std::find_if(routines.calls.begin(), routines.calls.end(),
                                 [](const auto& c) { return c.routine == "DictionaryExec"; });
  EXPECT_EQ(exec->noteType, 2);
  EXPECT_EQ(exec->notePtr, 3);
  EXPECT_EQ(exec->text, " grace ");
  EXPECT_EQ(KeyEntries(kQuickStudyHistory), TStringList{"grace"});

  // A see-also item puts its target into the entry box, which looks it up.
  routines.seeAlso = "mercy";
  routines.calls.clear();
  QSDictionaryItemsDblClick();
  EXPECT_EQ(host.view.entry, "mercy");
  EXPECT_EQ(routines.Count("DictionaryEntryChangeRtn"), 1);
}

TEST_F(QuickStudyRoutines, PanelKeysEnterAndCtrlF6) {
  Create();
  host.f.QSDictionaryNoteType = 2;
  host.f.QSDictionaryNotePtr = 3;
  host.view.entry = "";
  EXPECT_FALSE(QSFormKeyDown(kQSKeyEnter));  // an empty box leaves Enter to others
  host.view.entry = "grace";
  host.view.visible = false;
  EXPECT_FALSE(QSFormKeyDown(kQSKeyEnter));  // nor does a hidden panel take it
  host.view.visible = true;
  EXPECT_TRUE(QSFormKeyDown(kQSKeyEnter));
  EXPECT_EQ(routines.Count("DictionaryExec"), 1);

  EXPECT_TRUE(QSFormKeyDown(kQSKeyCtrlF6));  // no window: consumed all the same
  EXPECT_TRUE(windows.focused.empty());
  windows.children = 2;
  EXPECT_TRUE(QSFormKeyDown(kQSKeyCtrlF6));
  EXPECT_EQ(windows.focused, std::vector<std::string>{std::to_string(0x100) + " QSFormKeyDown"});
  EXPECT_FALSE(QSFormKeyDown(0x75));  // F6 alone
}

TEST_F(QuickStudyRoutines, WheelAndItemKeysGoToTheViewWithTheChosenDictionary) {
  EXPECT_FALSE(QSFormMouseWheel(120));  // not created
  EXPECT_TRUE(routines.calls.empty());
  Create();
  host.f.QSDictionaryNoteType = 2;
  host.f.QSDictionaryNotePtr = 6;
  routines.calls.clear();
  EXPECT_FALSE(QSFormMouseWheel(-120));
  routines.handles = true;
  const int shows = host.view.dictionaryShows;
  EXPECT_TRUE(QSFormMouseWheel(120));
  EXPECT_TRUE(QSDictionaryItemsKeyDown(34));
  EXPECT_EQ(host.view.dictionaryShows, shows + 2);
  ASSERT_EQ(routines.calls.size(), 3u);
  EXPECT_EQ(routines.calls[0].value, -120);
  EXPECT_EQ(routines.calls[1].value, 120);
  EXPECT_EQ(routines.calls[2].routine, "DictionaryItemsKeyDownRtn");
  EXPECT_EQ(routines.calls[2].value, 34);
  for (const auto& c : routines.calls) {
    EXPECT_EQ(c.noteType, 2);
    EXPECT_EQ(c.notePtr, 6);
  }
}

TEST_F(QuickStudyRoutines, SearchPushesTheEntryAndNamesItsMode) {
  Create();
  std::vector<int> modes;
  QuickStudySearchDialog() = [&](int mode) { modes.push_back(mode); };
  host.view.entry = "grace";
  QSCmdSearchClick();
  host.view.entry = "grace of God";
  QSCmdSearchClick();
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  EXPECT_EQ(KeyEntries(kQuickStudyHistory), (TStringList{"grace of God", "grace"}));

  ResetQuickStudy();
  gStartupLogPath = sandbox.Dir("log");
  gStartupLogList.clear();
  QSCmdSearchClick();
  gStartupLogPath.clear();
  ASSERT_EQ(gStartupLogList.size(), 1u);
  EXPECT_EQ(gStartupLogList[0].rfind("QSCmdSearchClick", 0), 0u) << gStartupLogList[0];
  gStartupLogList.clear();
}

TEST_F(QuickStudyRoutines, TheStandInRoutinesShowNothing) {
  SetDictionaryViewRoutines(nullptr);
  TDictionary d;
  d.ModulesBox.Items = {"Old - line"};
  d.ModulesBox.ItemIndex = 0;
  TNoteType t = 12;
  TInt n = 0;
  TDictionaryViewRoutines& r = DictionaryViewRoutines();
  r.ShowDictionary(t, 0, d);
  EXPECT_TRUE(d.ModulesBox.Items.empty());
  EXPECT_EQ(d.ModulesBox.ItemIndex, -1);
  EXPECT_EQ(r.ShowDictionaryForModule(2, 0, "Dict1", d, n), -1);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "grace", d), -1);
  EXPECT_FALSE(r.DictionaryItemsKeyDownRtn(2, 0, 34, d));
  EXPECT_FALSE(r.DictionaryMouseWheel(2, 0, d, 120));

  // With them the panel opens and shows no dictionary, and Search stays off.
  Create();
  EXPECT_TRUE(host.view.shownDictionaries.Items.empty());
  host.view.entry = "grace";
  QSDictionaryEntryChange();
  EXPECT_FALSE(host.view.searchEnabled);
}

}  // namespace
