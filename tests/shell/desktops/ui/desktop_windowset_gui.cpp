// labels: gui shell desktops hardening
// A desktop of the full window set saved from the real main window offscreen, every window
// closed and the desktop loaded back: a passage window of the Strong's KJV with the plain
// KJV as its alternate and Strong's numbers on, a search-result window of a real search (its
// list carrying the search's second run), a cross-reference window and a note window with a
// two-entry topic stack scrolled down its long entry, beside the main window's mode, Quick Study width, window tabs, input
// histories, bookmarks and colours. The windows come back with their kinds, modules, current
// verses, verse lists, rectangles, histories and scroll positions, and a second save equals the first but for
// its run number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/desktops/desktopwindow.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

using RejectingRunner = vrntest::RejectingRunner;

TStringList Lines(const std::string& bytes) {
  TStringList out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// What a window is, as the test compares it before and after.
struct Seen {
  TDesktopWindow state;
  TInt verse = 0;
  std::vector<TInt> stackNumbers;
};

class DesktopWindowSet : public vrntest::LibrarySandbox {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }
  std::string MainVersionFolder() const override { return built_->modules.plain.folder; }

  std::unique_ptr<TMdiForm> form;
  RejectingRunner runner;
  TNotePtr strongs = -1, greek = -1;

  void SetUp() override {
    ASSERT_TRUE(built_->modules.plain.failure.empty()) << built_->modules.plain.failure;
    ASSERT_TRUE(built_->modules.strongs.failure.empty()) << built_->modules.strongs.failure;
    LibrarySandbox::SetUp();
    const TInt h = Add("KJVS", 0, built_->modules.strongs.folder, 1);
    gBibleCtl->States[h].ModuleSelected = true;
    strongs = gBibleCtl->States[h].NotePtr;
    for (TInt i = 0; i < gBibleCtl->Count; ++i) gBibleCtl->States[i].ModuleSelected = true;
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[11] = {"All OldTestament NewTestament"};
    for (const auto& [number, name] : {std::pair<int, const char*>{290, "PopMenuForChildWindow"},
                                       {291, "PopMenuImages"},
                                       {93, "ErrorInvalidVerseCrossReference"},
                                       {94, "ErrorInvalidVerseReference"},
                                       {145, "ErrorVersesNotFoundInSearch"}}) {
      std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/" + name + ".txt");
      for (std::string line; std::getline(in, line);) bodies[number].push_back(line);
    }
    LoadSandboxMessages(bodies);
    TStringList lines;
    for (int i = 1; i <= 6; ++i) lines.push_back("line " + std::to_string(i));
    // An entry far longer than its window shows: the window is scrolled down it.
    TStringList longEntry;
    for (int i = 1; i <= 80; ++i) longEntry.push_back("after " + std::to_string(i));
    greek = AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0,
                           {{4014, {"before"}}, {4015, lines}, {4016, longEntry}, {4017, {"last"}}}});
    InitialKeyRtns();
    ResetWindowTabModules();
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    InstallPopMenus();
    InstallDispNote();
    plat::modalRunner() = &runner;
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.FixedFontName = "DejaVu Sans Mono";
    gOpt.FixedFontSize = 10;
    gAltVersions.clear();
    gDisplayOptions = 0;
    gVerseList.clear();
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->f.WindowMode = 7;  // as the start-up leaves it
    MenuInit();
    form->f.ReadyFlag = true;
    form->f.ProcessMessagesFlag = true;
    form->resize(790, 580);  // inside the offscreen screen, which a load fits the window to
    form->show();
    Pump(100);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    gVerseList.clear();
    gAltVersions.clear();
    RemoveDispNote();
    RemovePopMenus();
    plat::ResetModalRunner();
    ResetMdiCtl();
    ResetHTStrings();
    KeyEnd();
    ResetWindowTabModules();
    LibrarySandbox::TearDown();
  }

  static std::vector<TMdiChild*> All() {
    std::vector<TMdiChild*> out;
    int cursor = 0;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);) out.push_back(c);
    return out;
  }
  static TMdiChild* Last(TFormId kind) {
    TMdiChild* found = nullptr;
    for (TMdiChild* c : All())
      if (c->f.FormId == kind) found = c;
    return found;
  }
  // Every window by kind (one of each here).
  static std::map<int, Seen> Snapshot() {
    std::map<int, Seen> out;
    for (TMdiChild* c : All()) {
      Seen s;
      EXPECT_TRUE(ChildWindows().ChildDesktopState(c, s.state));
      s.verse = ChildWindows().CurrentVerse(c);
      for (const TState& t : c->f.NoteStack) s.stackNumbers.push_back(t.NoteNmbr);
      EXPECT_EQ(out.count(s.state.FormId), 0u) << s.state.FormId;
      out[s.state.FormId] = s;
    }
    return out;
  }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvPair modules = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), box.root());
  };
  static inline std::unique_ptr<Built> built_;
};

TEST_F(DesktopWindowSet, TheFullWindowSetComesBackAsItWas) {
  // A passage of the Strong's KJV, the plain KJV beside it, Strong's numbers shown.
  const TInt john316 = RefToVrs(5, 0, "John 3:16");
  ChildWindows().TB_Text(john316, strongs, TAltVersion{kjv}, 1);
  Pump(100);
  ASSERT_NE(Last(ctVSN), nullptr) << ::testing::PrintToString(runner.shown);

  // A search-result window of a real search: its list carries the search's own second run.
  gMainVersion = kjv;
  TVerseListArray found(1, 0);
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = 31102;
  ASSERT_EQ(SearchWd(5, kjv, 0, "love & world", found), 0);
  ASSERT_GT(found[0], 3);
  ASSERT_GT(found.size(), static_cast<std::size_t>(found[0]) + 2) << "a search's list has a second run";
  gVerseList = found;
  form->f.SearchText = "love & world";
  ChildWindows().TB_Srch(5, kjv, 0, false);
  Pump(150);
  TMdiChild* search = Last(ctSCH);
  ASSERT_NE(search, nullptr);

  // A cross-reference window of three verses.
  Tht ht;
  ASSERT_EQ(SetRange("#Joh 3:16; Ro 5:8; 1Jo 4:9", ht), kRangeComplete);
  TVerseListArray links;
  ExpandVerseList(ht.VerseList, links);
  ASSERT_EQ(links.size(), 4u);
  form->f.NewWindowFlg = true;  // its own window, not the search window reused
  ChildWindows().TB_Xref(links, kjv, john316, 0, {}, false, false);
  Pump(150);
  ASSERT_NE(Last(ctXRF), nullptr);

  // A lexicon window stepped twice: two entries on its topic stack.
  ASSERT_TRUE(ChildWindows().TB_Note("ENG", 0, greek, 4014, "", false));
  Pump(100);
  TMdiChild* note = Last(ctNTS);
  ASSERT_NE(note, nullptr);
  for (int i = 0; i < 2; ++i) {
    int key = vk::VK_RIGHT;
    DispNote_FormKeyDown(*note, key, false, false, false);
    Pump(20);
  }
  ASSERT_EQ(note->f.NoteNmbr, 4016);
  ASSERT_EQ(note->f.NoteStack.size(), 2u);
  ASSERT_EQ(All().size(), 4u);

  // Rectangles of their own, then the main window's settings.
  const TDesktopRect rects[] = {{10, 12, 370, 220}, {390, 14, 360, 210}, {12, 240, 350, 200}, {380, 250, 370, 190}};
  {
    int i = 0;
    for (TMdiChild* c : All()) {
      const TDesktopRect& r = rects[i++];
      ASSERT_NE(c->SubWindow(), nullptr);
      c->SubWindow()->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
  }
  form->f.DeskTopName = "WindowSet";
  form->SetWindowMode(miWindowTileCustomCascade, 7);
  form->f.ShowTabs = false;
  gWindowTabModules = {"KJV", "KJVS"};
  KeyPush("faith", 0);
  KeyPush("Ge 1:1 - Re 22:21", 4);
  KeyPush("John 3:16", 3);
  form->f.BookMarks = {"\"One\" KJV 100 SelStart=0 x", "\"Two\" KJVS 200 SelStart=4 y"};
  gOpt.BackgroundColour[2] = 0x123456;
  gOpt.TextColour[1] = 0x008000;
  Pump(100);
  // The note window scrolled down its entry: it comes back at the same first line.
  ASSERT_NE(note->MWPBox, nullptr);
  for (int i = 0; i < 8; ++i) note->MWPBox->vscroll(plat::richmsg::SB_LINEDOWN);
  Pump(20);
  ASSERT_EQ(note->MWPBox->firstVisibleLine(), 8);
  const TInt quickStudy = form->f.DictionaryWidth;
  const std::map<int, Seen> before = Snapshot();
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before.at(ctVSN).state.NotePtr, strongs);
  EXPECT_EQ(before.at(ctVSN).state.AltVersions, TAltVersion{kjv});
  EXPECT_EQ(before.at(ctVSN).state.DisplayFlags & 1, 1);
  EXPECT_EQ(before.at(ctVSN).verse, john316);
  EXPECT_EQ(before.at(ctSCH).state.VerseList, search->f.VerseList);
  EXPECT_EQ(before.at(ctNTS).stackNumbers, (std::vector<TInt>{4014, 4015}));

  const std::string path = GetDeskTopPath("WindowSet");
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList first = Lines(vrntest::Sandbox::Read(path));

  // Everything closed and changed, then the desktop loaded back.
  MdiCloseAll();
  Pump(100);
  ASSERT_TRUE(All().empty());
  form->SetWindowMode(miWindowTileCascade, 1);
  form->f.ShowTabs = true;
  gWindowTabModules.clear();
  KeyClearAll();
  form->f.BookMarks.clear();
  gOpt.BackgroundColour[2] = 0;
  gOpt.TextColour[1] = 0;
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  Pump(200);
  EXPECT_TRUE(hooks.messages.shown.empty()) << hooks.messages.shown.front().text;

  const std::map<int, Seen> after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [kind, was] : before) {
    SCOPED_TRACE(FormIdToStr(kind));
    ASSERT_EQ(after.count(kind), 1u);
    const Seen& now = after.at(kind);
    EXPECT_EQ(now.state.NoteType, was.state.NoteType);
    EXPECT_EQ(now.state.NotePtr, was.state.NotePtr);
    EXPECT_EQ(now.state.NoteNmbr, was.state.NoteNmbr);
    EXPECT_EQ(now.state.VersionId, was.state.VersionId);
    EXPECT_EQ(now.state.AltVersions, was.state.AltVersions);
    EXPECT_EQ(now.state.DisplayFlags, was.state.DisplayFlags);
    EXPECT_EQ(now.verse, was.verse);
    EXPECT_EQ(now.state.VerseList, was.state.VerseList);
    EXPECT_EQ(now.state.SearchText, was.state.SearchText);
    // Stored by list windows only; the others come back with a new window's pointer, as they were.
    EXPECT_EQ(now.state.SearchPtr, was.state.SearchPtr);
    EXPECT_EQ(now.state.Rect, was.state.Rect);
    EXPECT_EQ(now.state.Normal, was.state.Normal);
    EXPECT_EQ(now.stackNumbers, was.stackNumbers);
    EXPECT_EQ(now.state.TopicStack.size(), was.state.TopicStack.size());
  }
  // The loaded note window's first line is the one holding the first character it showed.
  ASSERT_NE(Last(ctNTS), nullptr);
  const plat::RichBox& noteBox = *Last(ctNTS)->MWPBox;
  EXPECT_GT(before.at(ctNTS).state.VertPosn, 0);
  EXPECT_GT(noteBox.firstVisibleLine(), 0);
  EXPECT_EQ(noteBox.firstVisibleLine(), noteBox.lineFromChar(before.at(ctNTS).state.VertPosn));
  EXPECT_EQ(form->f.WindowMode, 7);
  EXPECT_TRUE(form->Menu()->Checked(miWindowTileCustomCascade));
  EXPECT_EQ(form->f.DictionaryWidth, quickStudy);
  EXPECT_FALSE(form->f.ShowTabs);
  EXPECT_EQ(gWindowTabModules, (TStringList{"KJV", "KJVS"}));
  EXPECT_EQ(KeyEntries(0), (TStringList{"faith"}));
  EXPECT_EQ(KeyEntries(3), (TStringList{"John 3:16"}));
  EXPECT_EQ(KeyEntries(4), (TStringList{"Ge 1:1 - Re 22:21"}));
  EXPECT_EQ(form->f.BookMarks.size(), 2u);
  EXPECT_EQ(gOpt.BackgroundColour[2], 0x123456u);
  EXPECT_EQ(gOpt.TextColour[1], 0x008000u);
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("desktops"), "windowset");

  // Saved after the load, loaded and saved again: the same file but for its run number. (The
  // first save differs where a load first fills in what the window had not computed yet:
  // the tool bar's icons, the editor and tiling bounds.)
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList second = Lines(vrntest::Sandbox::Read(path));
  EXPECT_EQ(std::count(second.begin(), second.end(), "[MdiChild Form]"),
            std::count(first.begin(), first.end(), "[MdiChild Form]"));
  MdiCloseAll();
  Pump(100);
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  Pump(200);
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList third = Lines(vrntest::Sandbox::Read(path));
  ASSERT_EQ(third.size(), second.size());
  EXPECT_NE(third[0], second[0]);
  for (std::size_t i = 1; i < second.size(); ++i) {
    const std::string key = second[i].substr(0, second[i].find('=') + 1);
    // The offscreen frame settles a few pixels after its bars' layout (see the main-window test).
    if (key == "MdiTop=" || key == "MdiHeight=" || key == "VrnStyleHeight=") continue;
    EXPECT_EQ(third[i], second[i]) << i;
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
