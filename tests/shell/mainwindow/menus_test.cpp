// labels: unit shell mainwindow
// The main menu without a window: the shipped command table against the menu tree, MenuInit
// over it and over broken copies, MenuTitleLoad over section-206 fixtures and the shipped
// message file, the Customer File menu, the fixed short cuts, the power-user items, the
// window-free item state and the error-report page setting.
#include "shell/mainwindow/menus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_ext.h"
#include "shell/mainwindow/mainstate.h"
#include "support/msgfixture.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

class Host : public TMainWindowHost {
 public:
  TMenuTree tree;
  void CloseWindow() override {}
  int ClientWidth() const override { return 1000; }
  int WindowWidth() const override { return 1010; }
  int WindowHeight() const override { return 800; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TMenuModel* Menu() override { return &tree; }
};

class MenuTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  Host host;

  void SetUp() override {
    ResetMsgs();
    gUserDataPath = sandbox.Dir("user");
    gPowerUser = false;
    MdiForm = &host;
  }
  void TearDown() override {
    MdiForm = nullptr;
    gPowerUser = false;
    ResetMsgs();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.caption + ": " + m.text);
    return t;
  }
  // Loads a message file whose section 206 is the title line followed by these lines.
  void Captions(const TStringList& lines) {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[206] = {"Menus"};
    bodies[206].insert(bodies[206].end(), lines.begin(), lines.end());
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
  }
  static TStringList NumberedLines(int count) {
    TStringList l;
    for (int v = 1; v <= count; ++v) l.push_back("Item " + std::to_string(v));
    return l;
  }
  int ShutDownsPosted() const {
    int n = 0;
    for (const auto& p : hooks.mainWindow.posted) n += p.message == plat::CMShutDown;
    return n;
  }
};

TEST(MenuTable, EveryCommandHasOneItemOfTheTreeAndOnlySubMenusLackAHandler) {
  const TMenuTable& table = MenuCommandTable();
  ASSERT_EQ(table.size(), 104u);
  int expected = 1;
  for (const TMenuCommand& c : table) {
    if (expected == 76 || expected == 102) ++expected;
    EXPECT_EQ(c.value, expected++) << c.item;
  }
  const TMenuTree tree;
  std::set<std::string> names;
  for (int i = 0; i < tree.Count(); ++i) EXPECT_TRUE(names.insert(tree.Item(i).name).second) << tree.Item(i).name;
  for (const TMenuCommand& c : table) {
    const int i = tree.Find(c.item);
    ASSERT_GE(i, 0) << c.item;
    EXPECT_EQ(tree.Item(i).value, c.value);
    EXPECT_EQ(tree.Item(i).children.empty(), *c.handler != '\0') << c.item;
  }
  // The seven tiling items are the Window menu's one exclusive group, VRN style ticked.
  std::vector<std::string> radios;
  for (int i = 0; i < tree.Count(); ++i)
    if (tree.Item(i).radio) {
      radios.push_back(tree.Item(i).name);
      EXPECT_EQ(tree.Item(i).parent, "mnuWindow");
      EXPECT_EQ(tree.Item(i).checked, tree.Item(i).name == "WindowTileVRNStyle");
    }
  EXPECT_EQ(radios.size(), 7u);
  for (const char* ticked : {"OptionsFloatingWindowLookup", "OptionsFloatingWindowWordLookup",
                             "WindowSynchroniseScrolling", "WindowTileVRNStyle"})
    EXPECT_TRUE(tree.CheckedByName(ticked)) << ticked;
  for (const char* hidden : {"EditCurrentNote", "EditAnnotateVerse", "EditNotesCheck", "ToolsDiagnosticsHelpTest",
                             "DebugState", "WindowBar2", "FormButtonShortCuts"})
    EXPECT_FALSE(tree.VisibleByName(hidden)) << hidden;
  const int mail = tree.Find("mnuMailing");
  ASSERT_GE(mail, 0);
  EXPECT_EQ(tree.Item(mail).caption, "Customer File*");
  EXPECT_EQ(tree.Item(mail).children.size(), 6u);
  EXPECT_TRUE(tree.Item(tree.Find("FormButtonShortCuts")).subMenu);
  EXPECT_EQ(tree.Item(tree.Find("FormButtonShortCuts")).caption, "HyperText Shortcuts");
}

TEST_F(MenuTest, MenuInitOverTheShippedTableShowsNoBox) {
  host.f.Buttons.resize(12);
  host.f.Buttons[3].IconName = "Bible";
  host.tree.BindItem(miEditCut, "EditCut");
  host.tree.SetShortCut(miEditCut, "Ctrl+Q");
  MenuInit();
  EXPECT_TRUE(hooks.messages.shown.empty()) << Boxes().front();
  EXPECT_EQ(host.f.HelpContext, 127);
  EXPECT_EQ(host.f.Buttons[3].IconName, "");
  for (int v = 1; v <= 106; ++v) {
    if (v == 76 || v == 102) {
      EXPECT_FALSE(host.tree.HasItem(v));
      continue;
    }
    ASSERT_TRUE(host.tree.HasItem(v)) << v;
    EXPECT_EQ(host.tree.ShortCut(v), "") << v;
    EXPECT_EQ(host.tree.HelpTopic(v), FindMenuCommand(v)->help) << v;
  }
  EXPECT_EQ(host.tree.ItemName(miViewApplyProjectorOptions), "ViewProjectorMode");
  EXPECT_EQ(host.tree.HelpTopic(miFileExit), 44);
  EXPECT_EQ(host.tree.HelpTopic(miHelpTableOfContents), 0);
}

TEST_F(MenuTest, MenuInitOverBrokenTablesRaisesOrShowsTheExactBoxes) {
  struct Case {
    const char* what;
    std::function<void(TMenuTable&)> change;
    std::string raised;                // empty: nothing raised
    std::vector<std::string> boxes;    // "caption: text"
  };
  auto row = [](TMenuTable& t, int v) -> TMenuCommand& {
    for (auto& c : t)
      if (c.value == v) return c;
    throw std::logic_error("no row");
  };
  const std::vector<Case> cases = {
      {"row missing", [&](TMenuTable& t) { t.erase(t.begin() + 18); }, "Vorlan:MenuInit - Undefined MenuItem 19", {}},
      {"item unknown", [&](TMenuTable& t) { row(t, 57).item = "WindowTileVorlan"; },
       "Vorlan:MenuInit - Undefined MenuItem 57", {}},
      {"help 0", [&](TMenuTable& t) { row(t, miEditCopy).help = 0; }, "", {"Menus: Undefined MenuItem Help EditCopy"}},
      {"duplicate help", [&](TMenuTable& t) { row(t, miEditPaste).help = 34; }, "",
       {"Menus: Duplicate MenuItem Help EditPaste With EditCut"}},
      {"an exempt item with another partner", [&](TMenuTable& t) { row(t, miEditModule).help = 38; }, "",
       {"Menus: Duplicate MenuItem Help EditModule With EditNote"}},
      {"help 0 and a duplicate at once",
       [&](TMenuTable& t) {
         row(t, miHelpAbout).help = 0;
         row(t, miHelpOrdering).help = 73;
       },
       "", {"Menus: Duplicate MenuItem Help HelpOrdering With HelpWebsite", "Menus: Undefined MenuItem Help HelpAbout"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hooks.messages.shown.clear();
    TMenuTable table = MenuCommandTable();
    c.change(table);
    const std::string raised = vrntest::RaisedText([&] { MenuInit(table); });
    EXPECT_EQ(raised, c.raised.empty() ? "(nothing raised)" : c.raised);
    EXPECT_EQ(Boxes(), c.boxes);
    for (const auto& m : hooks.messages.shown) EXPECT_EQ(m.type, 0) << "an error box";
  }
}

TEST_F(MenuTest, MenuInitReportsEveryItemWithoutAHandler) {
  host.tree.HandlerQuery = [](int v) { return v != miEditCut && v != miHelpAbout; };
  MenuInit();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Menus: Missing OnClick Handler for EditCut",
                                               "Menus: Missing OnClick Handler for HelpAbout"}));
}

TEST_F(MenuTest, MenuTitleLoadTakesCaptionsAndButtonNames) {
  TStringList lines = NumberedLines(106);
  lines[miViewPassage - 1] = "  &Passage $ Passage$x ";
  lines[miViewVerseList - 1] = "Verse List";
  lines[miEditCut - 1] = "Cu&t$Cut";
  lines[miReserved76 - 1] = "Unused$Unused";
  lines[miHelpAbout - 1] = "&About$About$Box";
  Captions(lines);
  MenuInit();
  ASSERT_TRUE(MenuTitleLoad());
  EXPECT_EQ(host.tree.Caption(miViewPassage), "&Passage");
  EXPECT_EQ(host.tree.Caption(miViewVerseList), "Verse List");
  EXPECT_EQ(host.tree.Caption(miEditCut), "Cu&t");
  EXPECT_EQ(host.tree.Caption(mimnuFile), "Item 1");
  EXPECT_EQ(host.f.ButtonFunctionNames, (TStringList{"Cut", "Passage$x", "About$Box"}));
  EXPECT_EQ(host.f.ButtonFunctionItems, (std::vector<int>{miEditCut, miViewPassage, miHelpAbout}));
  EXPECT_EQ(host.f.ButtonFunctionIndex[miEditCut], 0);
  EXPECT_EQ(host.f.ButtonFunctionIndex[miViewPassage], 1);
  EXPECT_EQ(host.f.ButtonFunctionIndex[miHelpAbout], 2);
  EXPECT_EQ(host.f.ButtonFunctionIndex[miViewVerseList], -1);
  EXPECT_EQ(host.f.ButtonFunctionIndex[miReserved76], -1);
  EXPECT_EQ(ShutDownsPosted(), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
  // A second load starts the lists afresh.
  ASSERT_TRUE(MenuTitleLoad());
  EXPECT_EQ(host.f.ButtonFunctionNames.size(), 3u);
}

TEST_F(MenuTest, MenuTitleLoadOfAShortSectionAsksForShutdown) {
  for (int count : {105, 0}) {
    SCOPED_TRACE(count);
    hooks.mainWindow.posted.clear();
    hooks.messages.shown.clear();
    Captions(NumberedLines(count));
    EXPECT_FALSE(MenuTitleLoad());
    EXPECT_EQ(ShutDownsPosted(), 1);
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].text, "Msgs:GetMessage - Not enough lines in Message FormVorlanBibleParentForm");
  }
}

TEST_F(MenuTest, TheShippedCaptionsNameEveryCommandWithAHandler) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  MenuInit();
  ASSERT_TRUE(MenuTitleLoad());
  EXPECT_TRUE(hooks.messages.shown.empty()) << Boxes().front();
  std::set<std::string> names(host.f.ButtonFunctionNames.begin(), host.f.ButtonFunctionNames.end());
  EXPECT_EQ(names.size(), host.f.ButtonFunctionNames.size()) << "button names repeat";
  for (const TMenuCommand& c : MenuCommandTable()) {
    const std::string caption = host.tree.Caption(c.value);
    EXPECT_FALSE(caption.empty()) << c.item;
    EXPECT_NE(caption.back(), '*') << c.item;
    EXPECT_EQ(host.f.ButtonFunctionIndex[static_cast<std::size_t>(c.value)] >= 0, *c.handler != '\0') << c.item;
  }
  EXPECT_EQ(host.tree.Caption(miViewMaps), "&Maps && Charts");
  EXPECT_EQ(host.tree.Caption(miFileExit), "E&xit");
  // The Quick Study panel's caption and its six lines.
  std::string line;
  GetMessage(220, line);
  EXPECT_EQ(line, "Quick Study");
  for (int i = 0; i < 6; ++i) {
    GetMessage(0, line);
    EXPECT_FALSE(line.empty()) << i;
  }
  GetMessage(0, line);
  EXPECT_TRUE(line.empty());
  for (int id : {66, 128, 297, 308, 312, 325}) {
    GetMessage(id, line);
    EXPECT_FALSE(line.empty()) << id;
    std::string text;
    GetMessageText(text);
    EXPECT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.find("%1") != std::string::npos, id == 128) << id;
  }
}

// The shipped captions give each shown item of a menu (and each menu of the bar) an Alt
// letter no other item beside it has, for a user and for a power user: of two items sharing
// a letter, the keyboard reaches only the first.
TEST_F(MenuTest, EachShownItemOfAMenuHasAnAltLetterOfItsOwn) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  MenuInit();
  ASSERT_TRUE(MenuTitleLoad());
  CustomInit();
  const auto letter = [](const std::string& caption) -> char {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != '&') continue;
      if (caption[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
      ++i;
    }
    return 0;
  };
  for (const bool power : {false, true}) {
    SCOPED_TRACE(power ? "power user" : "user");
    host.f.PowerUser = gPowerUser = power;
    SetPowerUserOptions();
    // The bar's menus, then each menu's items.
    std::vector<std::pair<std::string, std::vector<int>>> menus{{"the menu bar", {}}};
    for (int i = 0; i < host.tree.Count(); ++i) {
      const TMenuItemState& item = host.tree.Item(i);
      if (item.parent.empty()) menus[0].second.push_back(i);
      if (!item.children.empty() && item.visible) menus.emplace_back(item.caption, item.children);
    }
    std::vector<std::string> shared;
    for (const auto& [menu, items] : menus) {
      std::map<char, std::string> taken;
      for (int k : items) {
        const TMenuItemState& item = host.tree.Item(k);
        if (!item.visible || item.separator) continue;
        const char c = letter(item.caption);
        if (c == 0) continue;
        const auto [at, added] = taken.emplace(c, item.caption);
        if (!added) shared.push_back(menu + ": " + at->second + " and " + item.caption);
      }
    }
    EXPECT_EQ(shared, std::vector<std::string>{});
  }
}

TEST_F(MenuTest, CustomInitHidesTheCustomerFileMenuForGood) {
  MenuInit();
  CustomInit();
  for (const char* item : {"mnuMailing", "MailOrders", "MailInventory", "MailIndex", "MailPrinter", "MailConfigure",
                           "ProcessBooks"}) {
    const TMenuItemState& s = host.tree.Item(host.tree.Find(item));
    EXPECT_FALSE(s.visible) << item;
    EXPECT_FALSE(s.enabled) << item;
  }
  EXPECT_TRUE(host.tree.VisibleByName("mnuTools"));
}

TEST_F(MenuTest, AfterMenuInitOnlyTheFourStandardItemsHaveShortCuts) {
  MenuInit();
  StandardShortCuts();
  std::map<int, std::string> keys;
  for (int v = 1; v <= 106; ++v)
    if (!host.tree.ShortCut(v).empty()) keys[v] = host.tree.ShortCut(v);
  EXPECT_EQ(keys, (std::map<int, std::string>{
                      {miFileExit, "Alt+F4"}, {miEditCut, "Ctrl+X"}, {miEditCopy, "Ctrl+C"}, {miEditPaste, "Ctrl+V"}}));
}

TEST_F(MenuTest, PowerUserItemsFollowThePreference) {
  const std::vector<int> powerItems = {
      miImportModule,           miImportVerseList,         miExportModule,          miExportVerseList,
      miEditModule,             miEditTextFile,            miEditVerseList,         miEditModuleCheck,
      miEditCompileModule,      miViewDefinition,          miToolsUserMaterialTools, miToolsCreateUserMaterial,
      miToolsDeleteFilesFromDisk, miToolsReconfigureSystem, miToolsCalendar,         miToolsAstroCalendar,
      miToolsDirectoryBackup,   miWindowTileSingleWindow,  miWindowTileCustomCascade, miWindowArrangeIcons};
  MenuInit();
  for (const bool power : {false, true, false}) {
    SCOPED_TRACE(power);
    host.f.PowerUser = power;
    SetPowerUserOptions();
    for (int v : powerItems) EXPECT_EQ(host.tree.Visible(v), power) << host.tree.ItemName(v);
    EXPECT_TRUE(host.tree.Visible(miEditNote));
    EXPECT_TRUE(host.tree.Visible(miViewPassage));
    EXPECT_TRUE(host.tree.Visible(miToolsBackup));
    EXPECT_FALSE(host.tree.VisibleByName("ToolsDiagnosticsHelpTest"));
  }
  // Test Help Messages follows the power-user level, not the preference.
  gPowerUser = true;
  SetPowerUserOptions();
  EXPECT_TRUE(host.tree.VisibleByName("ToolsDiagnosticsHelpTest"));
}

TEST_F(MenuTest, ClicksReachTheDispatchersOnlyWhileEnabled) {
  std::vector<std::string> calls;
  host.tree.Dispatch = [&](int v, const void* sender) {
    calls.push_back(std::to_string(v) + (sender ? " sender" : ""));
  };
  host.tree.DispatchNamed = [&](const std::string& item, const void*) { calls.push_back(item); };
  MenuInit();
  int token = 0;
  host.tree.Click(miEditCopy, &token);
  host.tree.Click(miViewPassage, nullptr);
  host.tree.Click(mimnuFile, nullptr);  // a menu runs nothing
  host.tree.SetEnabled(miEditCopy, false);
  host.tree.Click(miEditCopy, &token);
  host.tree.ClickItem(host.tree.Find("DebugState"), nullptr);
  host.tree.ClickItem(host.tree.Find("MailOrders"), nullptr);  // no handler
  host.tree.Click(miReserved76, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"26 sender", "33", "DebugState"}));
}

TEST_F(MenuTest, TickingATilingItemUnticksTheOthers) {
  MenuInit();
  host.tree.SetChecked(miWindowTileCascade, true);
  EXPECT_TRUE(host.tree.Checked(miWindowTileCascade));
  EXPECT_FALSE(host.tree.Checked(miWindowTileVrnStyle));
  EXPECT_TRUE(host.tree.Checked(miWindowSynchroniseScrolling)) << "not of the group";
  host.tree.SetChecked(miOptionsStrongs, true);
  host.tree.SetChecked(miOptionsFootnotes, true);
  EXPECT_TRUE(host.tree.Checked(miOptionsStrongs));
}

TEST_F(MenuTest, ErrorReportPageComesFromUserIniWithTheSiteDefault) {
  EXPECT_EQ(ErrorReportPage(), "https://www.vorlan.test/submit.html");
  TIniFile(UserConfigurationFileName()).WriteString("Configure", "ErrorReportPage", "https://example.test/report");
  EXPECT_EQ(ErrorReportPage(), "https://example.test/report");
  // Saving the configuration rewrites [Configure] and keeps the page.
  SaveUserConfiguration();
  EXPECT_EQ(ErrorReportPage(), "https://example.test/report");
  EXPECT_TRUE(TIniFile(UserConfigurationFileName()).ValueExists("Configure", "DoNotShowSplashMenu"));
}

}  // namespace
