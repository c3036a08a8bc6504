// labels: unit shell mainwindow
// The window-free half of the main window's commands over a host with the real menu tree, a
// recording document-window manager, a desktop recorder and the message recorder.
#include "shell/mainwindow/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_ext.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menutable.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

// A window-free main window with the shipped menu tree, every value bound to its item.
class Host : public TMainWindowHost {
 public:
  TMenuTree tree;
  Host() {
    for (const TMenuCommand& c : MenuCommandTable()) tree.BindItem(c.value, c.item);
  }
  TMenuModel* Menu() override { return &tree; }
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 900; }
  int WindowHeight() const override { return 700; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

// Document windows by kind; every call is written down as text.
class FakeWindows : public TChildWindows {
 public:
  struct Win {
    int kind;
    bool paragraph = false;
    TInt verse = 100;
  };
  std::vector<Win> wins;
  int active = -1;
  std::vector<std::string> calls;
  TVerseListArray xrefList;
  TNotePtr xrefVersion = -9;

  int Index(TMdiChild* c) const { return static_cast<int>(reinterpret_cast<const Win*>(c) - wins.data()); }
  TMdiChild* Child(int i) { return reinterpret_cast<TMdiChild*>(&wins[static_cast<std::size_t>(i)]); }
  std::string Name(TMdiChild* c) const { return std::to_string(Index(c)); }

  int GetChildCount() override { return static_cast<int>(wins.size()); }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    if (cursor >= static_cast<int>(wins.size())) {
      child = nullptr;
      return false;
    }
    child = Child(cursor++);
    return true;
  }
  TMdiChild* GetActiveChild() override { return active >= 0 ? Child(active) : nullptr; }
  void MdiCloseAll() override { calls.push_back("closeall"); }
  int ChildKind(TMdiChild* c) override { return wins[static_cast<std::size_t>(Index(c))].kind; }
  TInt CurrentVerse(TMdiChild* c) override { return wins[static_cast<std::size_t>(Index(c))].verse; }
  bool ParagraphMode(TMdiChild* c) override { return wins[static_cast<std::size_t>(Index(c))].paragraph; }
  void SetParagraphMode(TMdiChild* c, bool on) override {
    wins[static_cast<std::size_t>(Index(c))].paragraph = on;
    calls.push_back("para " + Name(c) + (on ? " on" : " off"));
  }
  void BringToFront(TMdiChild* c) override { calls.push_back("front " + Name(c)); }
  void FormRefresh(TMdiChild* c, TInt entry) override {
    calls.push_back("refresh " + Name(c) + " " + std::to_string(entry));
  }
  void SetDisplayFont(TMdiChild* c, const std::string& font, int size) override {
    calls.push_back("font " + Name(c) + " " + font + " " + std::to_string(size));
  }
  void ResetPosition(TMdiChild* c) override { calls.push_back("position " + Name(c)); }
  bool RunCommand(TMdiChild* c, TChildCommand command) override {
    calls.push_back("command " + Name(c) + " " + std::to_string(static_cast<int>(command)));
    return true;
  }
  bool BoxCommand(TMdiChild* c, TBoxCommand command) override {
    calls.push_back("box " + Name(c) + " " + std::to_string(static_cast<int>(command)));
    return true;
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt, std::uint8_t, const TAltVersion&, bool,
               bool) override {
    xrefList = verses;
    xrefVersion = version;
    calls.push_back("xref");
  }
  bool TB_Note(const std::string& lang, TNoteType type, TNotePtr ptr, TInt entry, const std::string& target,
               bool) override {
    calls.push_back("note [" + lang + "] " + std::to_string(type) + " " + std::to_string(ptr) + " " +
                    std::to_string(entry) + " [" + target + "]");
    return true;
  }
};

class RecordingDesktops : public TDesktopCalls {
 public:
  std::set<std::string> files, readOnly;
  std::vector<std::string> calls;
  std::string GetDeskTopPath(const std::string& name) override { return "/desk/" + name + ".Usr"; }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool IsReadOnly(const std::string& path) override { return readOnly.count(path) > 0; }
  bool LoadDesktop(const std::string& title, int merge) override {
    calls.push_back("load " + title + " " + std::to_string(merge));
    return true;
  }
  void RestoreDefaultDesktop(bool saveFirst) override { calls.push_back(saveFirst ? "default save" : "default"); }
  bool EnvDeskTopSave(const std::string& path) override {
    calls.push_back("save " + path);
    files.insert(path);
    return true;
  }
  std::string EnvDeskTopDefaults() override { return "Vorlan Bible DeskTop"; }
};

class RecordingWindow : public TCommandWindow {
 public:
  int monitors = 1;
  std::vector<std::string> calls;
  int MonitorCount() override { return monitors; }
  void MoveToSecondMonitor() override { calls.push_back("monitor"); }
  void DesktopBeginUpdate() override { calls.push_back("begin"); }
  void DesktopEndUpdate() override { calls.push_back("end"); }
  void ShowStatusArea(bool on) override { calls.push_back(on ? "status on" : "status off"); }
  void LayOutToolBar() override { calls.push_back("toolbar"); }
  void SetButtons() override { calls.push_back("buttons"); }
  void FormResize() override { calls.push_back("resize"); }
  void FormDefaults() override { calls.push_back("defaults"); }
  void TileSingleWindow(const void* sender) override { calls.push_back(sender ? "single sender" : "single"); }
};

class CommandsTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  Host host;
  FakeWindows windows;
  RecordingDesktops desktops;

  void SetUp() override {
    ResetVrnTypes();
    ResetConfigur();
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[66] = {"No Verse List", "There is no verse list to show."};
    bodies[297] = {"Projector desktop locked", "Use it anyway?"};
    bodies[308] = {"Reset the program?", "All settings go."};
    bodies[312] = {"Second monitor", "Move the window there?"};
    bodies[325] = {"No Audio Bible", "No audio Bible is installed."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    hooks.messages.shown.clear();
    SetChildWindows(&windows);
    SetDesktopCalls(&desktops);
    MdiForm = &host;
  }
  void TearDown() override {
    MdiForm = nullptr;
    SetChildWindows(nullptr);
    SetDesktopCalls(nullptr);
    ResetMsgs();
    ResetConfigur();
    ResetVrnTypes();
  }
  // The message number a shown message came from, by the section name in its caption.
  bool Shown(std::size_t i, int id) const {
    return i < hooks.messages.shown.size() &&
           hooks.messages.shown[i].caption.find(AssignMessageId("", id)) != std::string::npos;
  }
};

TEST(ProjectorSuffix, CaptionWithoutItsAccessKey) {
  EXPECT_EQ(ProjectorSuffix("&Projector Mode"), " (Projector Mode)");
  EXPECT_EQ(ProjectorSuffix("Maps && Charts"), " (Maps & Charts)");
  EXPECT_EQ(ProjectorSuffix("Plain"), " (Plain)");
  EXPECT_EQ(ProjectorSuffix(""), " ()");
}

TEST_F(CommandsTest, ProjectorModeTwiceRestoresTheEarlierDesktopByName) {
  host.tree.SetCaption(miViewApplyProjectorOptions, "&Projector Mode");
  host.f.DeskTopName = "Study";
  desktops.files = {"/desk/Study.Usr"};
  windows.wins = {{3}, {0}, {1}, {1}};
  gOpt.FontSize = 9;
  RecordingWindow win;
  ViewProjectorMode(host, win, &host);
  EXPECT_EQ(host.f.DeskTopName, "Study (Projector Mode)");
  EXPECT_TRUE(host.tree.Checked(miViewApplyProjectorOptions));
  EXPECT_EQ(desktops.calls, (std::vector<std::string>{"save /desk/Study.Usr"}));
  EXPECT_EQ(gOpt.BackgroundColour[0], 0xFF0000u);
  EXPECT_EQ(gOpt.TextColour[0], 0xFFFFFFu);
  EXPECT_EQ(gOpt.HighlightColour[0], 0x0000FFu);
  EXPECT_EQ(gOpt.BackgroundColour[5], 0xFFFFFFu);
  EXPECT_EQ(gOpt.TextColour[5], 0xFF0000u);
  EXPECT_EQ(gOpt.FontName, "Tahoma");
  const int size = gOpt.FontSize;
  EXPECT_GT(size, 0);
  EXPECT_EQ(size % 2, 0);
  EXPECT_FALSE(host.f.ShowTabs || host.f.ShowToolBar || host.f.ShowStatusLine);
  // Every window refreshed in the new font; the first search-result window ends in front.
  const std::string font = " Tahoma " + std::to_string(size);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"font 0" + font, "position 0", "refresh 0 100", "font 1" + font,
                                                     "position 1", "refresh 1 100", "font 2" + font, "position 2",
                                                     "refresh 2 100", "font 3" + font, "position 3",
                                                     "refresh 3 100", "front 2"}));
  EXPECT_EQ(win.calls, (std::vector<std::string>{"begin", "status off", "toolbar", "buttons", "resize", "defaults",
                                                 "single sender", "end"}));
  EXPECT_TRUE(hooks.messages.shown.empty()) << "one monitor: no question";

  desktops.calls.clear();
  ViewProjectorMode(host, win, &host);
  EXPECT_EQ(desktops.calls, (std::vector<std::string>{"load Study 0"}));
  EXPECT_FALSE(host.tree.Checked(miViewApplyProjectorOptions));
}

TEST_F(CommandsTest, LeavingWhenTheEarlierDesktopHasGoneRestoresTheDefault) {
  host.tree.SetCaption(miViewApplyProjectorOptions, "&Projector Mode");
  host.f.DeskTopName = "Gone (Projector Mode)";
  host.tree.SetChecked(miViewApplyProjectorOptions, true);
  RecordingWindow win;
  ViewProjectorMode(host, win, nullptr);
  EXPECT_EQ(desktops.calls, (std::vector<std::string>{"default save"}));
  EXPECT_FALSE(host.tree.Checked(miViewApplyProjectorOptions));
  EXPECT_TRUE(win.calls.empty());
}

TEST_F(CommandsTest, ProjectorQuestionsDecide) {
  host.tree.SetCaption(miViewApplyProjectorOptions, "Projector");
  struct Case {
    bool readOnly;
    int monitors;
    std::deque<int> answers;
    bool entered, moved;
    std::size_t questions;
  } cases[] = {
      {true, 1, {plat::kAnswerNo}, false, false, 1},
      {true, 1, {plat::kAnswerYes}, true, false, 1},
      {false, 2, {plat::kAnswerYes}, true, true, 1},
      {false, 2, {plat::kAnswerNo}, true, false, 1},
      {false, 3, {}, true, false, 0},
  };
  for (const Case& c : cases) {
    host.f.DeskTopName = "D";
    host.tree.SetChecked(miViewApplyProjectorOptions, false);
    desktops.calls.clear();
    desktops.readOnly.clear();
    if (c.readOnly) desktops.readOnly.insert("/desk/D (Projector).Usr");
    hooks.messages.shown.clear();
    hooks.messages.answers = c.answers;
    RecordingWindow win;
    win.monitors = c.monitors;
    ViewProjectorMode(host, win, nullptr);
    SCOPED_TRACE(std::to_string(c.readOnly) + " " + std::to_string(c.monitors));
    EXPECT_EQ(hooks.messages.shown.size(), c.questions);
    if (c.readOnly) EXPECT_TRUE(Shown(0, 297));
    if (c.monitors == 2) EXPECT_TRUE(Shown(0, 312));
    EXPECT_EQ(host.tree.Checked(miViewApplyProjectorOptions), c.entered);
    EXPECT_EQ(host.f.DeskTopName, c.entered ? "D (Projector)" : "D");
    EXPECT_EQ(desktops.calls.size(), c.entered ? 1u : 0u);
    EXPECT_EQ(!win.calls.empty() && win.calls[0] == "monitor", c.moved);
  }
}

TEST_F(CommandsTest, VerseListChoosesTheUserListThenTheSearchListElseMessage66) {
  const TVerseListArray empty, zero{0}, two{2, 10, 11}, one{1, 5};
  struct Case {
    TVerseListArray user, search;
    const TVerseListArray* want;
  } cases[] = {
      {two, one, &gUserVerseList}, {empty, one, &gVerseList}, {zero, one, &gVerseList},
      {empty, empty, nullptr},     {zero, zero, nullptr},
  };
  for (const Case& c : cases) {
    gUserVerseList = c.user;
    gVerseList = c.search;
    EXPECT_EQ(VerseListToOpen(), c.want);
  }

  gUserVerseList.clear();
  gVerseList = {2, 10, 11};
  ViewVerseList();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"xref"}));
  EXPECT_EQ(windows.xrefList, gVerseList);
  EXPECT_TRUE(hooks.messages.shown.empty());

  windows.calls.clear();
  gVerseList.clear();
  ViewVerseList();
  EXPECT_TRUE(windows.calls.empty());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(Shown(0, 66));
}

TEST_F(CommandsTest, DisplayOptionsToggleTheirBitAndLeaveNoteAndPictureWindowsAlone) {
  struct Case {
    int value;
    std::uint8_t bit;
    TChildCommand command;
  } cases[] = {{miOptionsStrongs, kDisplayStrongs, TChildCommand::ToggleStrongs},
               {miOptionsFootnotes, kDisplayFootnotes, TChildCommand::ToggleFootnotes},
               {miOptionsVariants, kDisplayVariants, TChildCommand::ToggleVariants}};
  windows.wins = {{0}, {3}, {1}, {4}, {2}};
  windows.active = 1;
  for (const Case& c : cases) {
    gDisplayOptions = 0;
    windows.calls.clear();
    ToggleDisplayOption(host, c.value);
    EXPECT_EQ(gDisplayOptions, c.bit);
    EXPECT_TRUE(host.tree.Checked(c.value));
    EXPECT_TRUE(host.f.DisplayOptionsIdle);
    const std::string cmd = " " + std::to_string(static_cast<int>(c.command));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"command 0" + cmd, "command 2" + cmd, "command 4" + cmd,
                                                       "box 1 " + std::to_string(int(TBoxCommand::SetFocus))}));
    ToggleDisplayOption(host, c.value);
    EXPECT_EQ(gDisplayOptions, 0);
    EXPECT_FALSE(host.tree.Checked(c.value));
  }
}

TEST_F(CommandsTest, ParagraphModeRefreshesOnlyPassageWindowsThatDiffer) {
  windows.wins = {{2, false, 7}, {2, true, 8}, {0, false, 9}, {3, false, 1}};
  ToggleParagraphMode(host);
  EXPECT_TRUE(host.tree.Checked(miOptionsParagraphMode));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"para 0 on", "refresh 0 7"}));
  windows.calls.clear();
  ToggleParagraphMode(host);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"para 0 off", "refresh 0 7", "para 1 off", "refresh 1 8"}));
}

TEST_F(CommandsTest, FloatingWindowLookupTicksWordLookupWhenTurnedOn) {
  host.tree.SetChecked(miOptionsFloatingWindowLookup, false);
  host.tree.SetChecked(miOptionsFloatingWindowWordLookup, false);
  ToggleFloatingWindowLookup(host);
  EXPECT_TRUE(host.tree.Checked(miOptionsFloatingWindowLookup));
  EXPECT_TRUE(host.tree.Checked(miOptionsFloatingWindowWordLookup));
  ToggleFloatingWindowWordLookup(host);
  EXPECT_FALSE(host.tree.Checked(miOptionsFloatingWindowWordLookup));
  ToggleFloatingWindowLookup(host);
  EXPECT_FALSE(host.tree.Checked(miOptionsFloatingWindowLookup));
  EXPECT_FALSE(host.tree.Checked(miOptionsFloatingWindowWordLookup)) << "turning it off leaves word look-up";
}

TEST_F(CommandsTest, MapsOpenTheMapsEntryOfAnInstalledModuleOnly) {
  host.f.MapsNotePtr = 0;
  host.f.MapsImageNumber = 12;
  // No maps module: the user is told, and no empty window opens.
  ViewMaps(host);
  EXPECT_TRUE(windows.calls.empty());
  gBibleCtl = new TBibleCtl;
  gBibleCtl->AddModuleWithModuleCode("Maps", 4);
  gBibleCtl->SetModuleCode(4);
  gBibleCtl->SetModuleHeader(1);
  gBibleCtl->EndAccess();
  ViewMaps(host);
  delete gBibleCtl;
  gBibleCtl = nullptr;
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note [] 2 0 12 []"}));
}

TEST_F(CommandsTest, BibleStoriesPageAndLanguageCode) {
  const std::string folder = box.Dir("BibleLnd");
  box.Write("BibleLnd/indexdeu.htm", "de");
  box.Write("BibleLnd/IndexEng.HTM", "en");
  const TStringList known{"ENG", "DEU"};
  EXPECT_EQ(ProgramLanguageCode("deu", known), "DEU");
  EXPECT_EQ(ProgramLanguageCode("../x", known), "");
  EXPECT_EQ(ProgramLanguageCode("", known), "");
  EXPECT_EQ(BibleStoriesPage(folder, "DEU"), folder + "indexdeu.htm");
  EXPECT_EQ(BibleStoriesPage(folder, "FRA"), folder + "IndexEng.HTM");
  EXPECT_EQ(BibleStoriesPage(folder, ""), folder + "IndexEng.HTM");
  EXPECT_EQ(BibleStoriesPage(box.Dir("empty"), "ENG"), "");
  EXPECT_EQ(BibleStoriesPage("", "ENG"), "");

  host.f.BibleLandPath = folder;
  host.f.BibleLandIndex = true;
  gOpt.Language = "deu";
  host.tree.SetVisible(miViewBibleStories, true);
  EXPECT_TRUE(ViewBibleStoriesIndex(host, known));
  // A language code outside the table never reaches a file name.
  gOpt.Language = "/../../etc";
  EXPECT_TRUE(ViewBibleStoriesIndex(host, known));
  EXPECT_EQ(ext.documents.opened, (std::vector<std::string>{folder + "indexdeu.htm", folder + "IndexEng.HTM"}));
  host.tree.SetVisible(miViewBibleStories, false);
  EXPECT_FALSE(ViewBibleStoriesIndex(host, known));
  EXPECT_EQ(ext.documents.opened.size(), 2u);
}

TEST_F(CommandsTest, EditAndAudioCommandsGoToTheActiveWindow) {
  windows.wins = {{0}, {2}};
  EditBoxCommand(TBoxCommand::Copy);
  EXPECT_TRUE(windows.calls.empty()) << "no active window and no editor";
  windows.active = 1;
  EditBoxCommand(TBoxCommand::Cut);
  EditBoxCommand(TBoxCommand::Paste);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"box 1 " + std::to_string(int(TBoxCommand::Cut)),
                                                     "box 1 " + std::to_string(int(TBoxCommand::Paste))}));
  windows.calls.clear();
  AudioCommand(TChildCommand::ReadCurrentVerse);
  EXPECT_TRUE(windows.calls.empty());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(Shown(0, 325));
  ActiveChildCommand(TChildCommand::Next);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"command 1 " + std::to_string(int(TChildCommand::Next))}));
}

TEST_F(CommandsTest, CloseAllWindowsSavesUnlessLockedAndTakesTheDefaultName) {
  host.f.DeskTopName = "Study";
  WindowCloseAllWindows(host);
  EXPECT_EQ(desktops.calls, (std::vector<std::string>{"save /desk/Study.Usr"}));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"closeall"}));
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
  desktops.calls.clear();
  desktops.readOnly = {"/desk/Vorlan Bible DeskTop.Usr"};
  WindowCloseAllWindows(host);
  EXPECT_TRUE(desktops.calls.empty());
}

TEST(ErrorReport, ClipTextAndOnlyWebPagesOpen) {
  vrntest::RecordingHooksExt ext;
  gProgramVersion = "2.00.04";
  EXPECT_EQ(ErrorReportClipText(), "2.00.04, June 21, 2006");
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {{"https://www.vorlan.test/submit.html", true},
               {"http://example.test/a?b=c", true},
               {"https://", false},
               {"https:///etc/passwd", false},
               {"file:///etc/passwd", false},
               {"/usr/bin/xterm", false},
               {"javascript:alert(1)", false},
               {"https://a.test/x y", false},
               {"https://a.test/\n", false},
               {"-https://a.test", false},
               {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebPageUrl(c.url), c.ok) << c.url;
    ext.documents.opened.clear();
    std::string why;
    EXPECT_EQ(OpenWebPage(c.url, why), c.ok) << c.url;
    EXPECT_EQ(why.empty(), c.ok) << c.url;
    EXPECT_EQ(ext.documents.opened.size(), c.ok ? 1u : 0u) << c.url;
  }
}

TEST_F(CommandsTest, ResetProgramAnsweredNoChangesNothing) {
  const std::string log = box.Write("user/Startup.Log", "old log");
  const std::string idt = box.Write("user/Desktop.Idt", "old desktop");
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_FALSE(ToolsResetProgram(&host));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(Shown(0, 308));
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_TRUE(std::filesystem::exists(idt));
  EXPECT_EQ(gResetProgram, 0);
  EXPECT_TRUE(hooks.mainWindow.posted.empty());
  EXPECT_FALSE(std::filesystem::exists(gUserDataPath + "User.Ini"));
}

TEST_F(CommandsTest, ResetProgramAnsweredYesDeletesWritesTheKeysAndShutsDown) {
  struct Case {
    std::uint8_t administrator;
    bool keys;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.administrator));
    std::filesystem::remove(gUserDataPath + "User.Ini");
    const std::string log = box.Write("user/Startup.Log", "old log");
    const std::string idt = box.Write("user/Desktop.Idt", "old desktop");
    TIniFile(gUserDataPath + "User.Ini").WriteBool("Configure", "DoNotShowSplashMenu", true);
    gAdministratorState = c.administrator;
    gResetProgram = 0;
    hooks.mainWindow.posted.clear();
    hooks.messages.answers = {plat::kAnswerYes};
    EXPECT_TRUE(ToolsResetProgram(&host));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_FALSE(std::filesystem::exists(idt));
    EXPECT_EQ(gResetProgram, 1);
    ASSERT_EQ(hooks.mainWindow.posted.size(), 1u);
    EXPECT_EQ(hooks.mainWindow.posted[0].message, plat::CMShutDown);
    for (const char* key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForVrnCD", "RebuildSystemLibrary",
                            "RebuildSystemDictionary"})
      EXPECT_EQ(IniRegistryRead(key, 1), c.keys ? "true" : "") << key;
    EXPECT_EQ(TIniFile(gUserDataPath + "User.Ini").ReadBool("Configure", "DoNotShowSplashMenu", true), !c.keys);
  }
  // Without a sender (a key or a button's own call) nothing is asked.
  hooks.messages.shown.clear();
  EXPECT_TRUE(ToolsResetProgram(nullptr));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

}  // namespace
