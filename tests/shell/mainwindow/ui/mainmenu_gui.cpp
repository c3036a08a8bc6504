// labels: gui shell mainwindow
// The real menu bar on a QMainWindow offscreen: the tree as QMenus and QActions named as the
// items, captions and button names from a section-206 fixture, the fixed short cuts, clicks
// reaching a dispatch recorder (and not while disabled), ticks left to the handlers, F1 on a
// highlighted item, and a screenshot of the bar with the File menu open under
// <build>/screenshots/mainwindow/.
#include "shell/mainwindow/ui/mainmenu.h"

#include <gtest/gtest.h>

#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QDir>

#include <set>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menus.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class Host : public TMainWindowHost {
 public:
  TMenuModel* menu = nullptr;
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 500; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TMenuModel* Menu() override { return menu; }
};

struct Call {
  int value;
  const void* sender;
  bool operator==(const Call&) const = default;
};

class MainMenuGui : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  QMainWindow window;
  TMainMenu* menu = new TMainMenu(window);
  Host host;
  std::vector<Call> calls;
  std::vector<std::string> named;
  std::vector<int> helps;

  void SetUp() override {
    ResetMsgs();
    gPowerUser = false;
    window.setObjectName("MdiForm");
    window.setCentralWidget(new QLabel("Document windows", &window));
    window.resize(800, 500);
    host.menu = menu;
    MdiForm = &host;
    menu->Dispatch = [this](int v, const void* sender) { calls.push_back({v, sender}); };
    menu->DispatchNamed = [this](const std::string& item, const void*) { named.push_back(item); };
    menu->ShowHelp = [this](int topic) { helps.push_back(topic); };
  }
  void TearDown() override {
    MdiForm = nullptr;
    ResetMsgs();
  }
  void LoadCaptions(const TStringList& lines) {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[206] = {"Menus"};
    bodies[206].insert(bodies[206].end(), lines.begin(), lines.end());
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
  }
  QAction* A(const char* name) const { return menu->Action(name); }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

TEST_F(MainMenuGui, TheTreeBecomesNamedMenusAndActions) {
  QMenuBar* bar = window.menuBar();
  ASSERT_EQ(bar, menu->MenuBar());
  std::vector<std::string> top;
  for (QAction* a : bar->actions()) top.push_back(a->objectName().toStdString());
  EXPECT_EQ(top, (std::vector<std::string>{"mnuFile", "mnuEdit", "mnuView", "mnuLibrary", "mnuAudio", "mnuMailing",
                                           "mnuTools", "mnuWindow", "mnuHelp", "FormButtonShortCuts"}));
  EXPECT_FALSE(A("FormButtonShortCuts")->isVisible());
  EXPECT_EQ(A("FormButtonShortCuts")->text(), "HyperText Shortcuts");
  ASSERT_NE(menu->ButtonShortCutsMenu(), nullptr);
  // Every item is found by its name among the window's children, with the form's caption.
  for (int i = 0; i < menu->Count(); ++i) {
    const TMenuItemState& s = menu->Item(i);
    const auto found = window.findChildren<QAction*>(QString::fromStdString(s.name));
    ASSERT_EQ(found.size(), 1) << s.name;
    EXPECT_EQ(found[0], A(s.name.c_str()));
    EXPECT_EQ(found[0]->isSeparator(), s.separator) << s.name;
    EXPECT_EQ(found[0]->isVisible(), s.visible) << s.name;
    // A placeholder caption ("&File*") shows as nothing until the message file names the item.
    const bool placeholder = !s.caption.empty() && s.caption.back() == '*';
    if (!s.separator) EXPECT_EQ(found[0]->text(), placeholder ? QString() : FromCodePage(s.caption)) << s.name;
    EXPECT_EQ(menu->SubMenu(s.name) != nullptr, s.subMenu) << s.name;
  }
  EXPECT_EQ(A("FileExit")->text(), QString());
  EXPECT_EQ(menu->SubMenu("FileOpen")->actions().size(), 13);
  EXPECT_EQ(menu->SubMenu("mnuSearch")->parent(), menu->SubMenu("mnuEdit"));
  // The seven tiling items: one exclusive group, VRN style ticked.
  QActionGroup* group = menu->TilingGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
  EXPECT_EQ(group->actions().size(), 7);
  EXPECT_EQ(group->checkedAction(), A("WindowTileVRNStyle"));
  for (const char* ticked : {"OptionsFloatingWindowLookup", "OptionsFloatingWindowWordLookup",
                             "WindowSynchroniseScrolling"})
    EXPECT_TRUE(A(ticked)->isChecked()) << ticked;
  EXPECT_FALSE(A("OptionsStrongs")->isChecked());
  EXPECT_TRUE(A("OptionsStrongs")->isCheckable());
  // The window list goes after WindowBar2, the Window menu's last item, hidden until a
  // window is listed.
  ASSERT_NE(menu->WindowMenu(), nullptr);
  EXPECT_EQ(menu->WindowMenu()->actions().back(), menu->WindowBar2());
  EXPECT_TRUE(menu->WindowBar2()->isSeparator());
  EXPECT_FALSE(menu->WindowBar2()->isVisible());
}

TEST_F(MainMenuGui, CaptionsAndButtonNamesComeFromSection206) {
  TStringList lines;
  for (int v = 1; v <= 106; ++v) lines.push_back("Caption " + std::to_string(v));
  lines[miViewPassage - 1] = "Passage$Passage$x";
  lines[miViewVerseList - 1] = "Passage";
  lines[miOptionsStrongs - 1] = "&Strong\x92s Numbers$Strong\x92s";
  lines[miViewMaps - 1] = "&Maps && Charts$Maps";
  LoadCaptions(lines);
  MenuInit();
  ASSERT_TRUE(MenuTitleLoad());
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(A("ViewPassage")->text(), "Passage");
  EXPECT_EQ(A("ViewVerseList")->text(), "Passage");
  EXPECT_EQ(A("OptionsStrongs")->text(), QString::fromUtf8("&Strong\u2019s Numbers"));
  EXPECT_EQ(A("ViewMaps")->text(), "&Maps && Charts");
  EXPECT_EQ(A("mnuFile")->text(), "Caption 1");
  EXPECT_EQ(menu->SubMenu("mnuFile")->title(), "Caption 1");
  EXPECT_EQ(A("mnuMailing")->text(), QString()) << "not a command: keeps the form's caption";
  EXPECT_EQ(host.f.ButtonFunctionNames, (TStringList{"Passage$x", "Maps", "Strong\x92s"}));
  EXPECT_EQ(host.f.ButtonFunctionIndex[miViewVerseList], -1);
}

TEST_F(MainMenuGui, AfterStartUpOnlyExitCutCopyAndPasteHaveShortCuts) {
  A("ViewPassage")->setShortcut(QKeySequence("F5"));
  MenuInit();
  CustomInit();
  StandardShortCuts();
  std::map<std::string, QString> keys;
  for (QAction* a : window.findChildren<QAction*>())
    if (!a->shortcut().isEmpty()) keys[a->objectName().toStdString()] = a->shortcut().toString();
  EXPECT_EQ(keys, (std::map<std::string, QString>{
                      {"FileExit", "Alt+F4"}, {"EditCut", "Ctrl+X"}, {"EditCopy", "Ctrl+C"}, {"EditPaste", "Ctrl+V"}}));
  EXPECT_EQ(menu->ShortCut(miFileExit), "Alt+F4");
  EXPECT_FALSE(A("mnuMailing")->isVisible());
  EXPECT_FALSE(A("MailOrders")->isEnabled());
}

TEST_F(MainMenuGui, EveryItemWithAHandlerReachesTheDispatcherAndNotWhileDisabled) {
  MenuInit();
  std::vector<Call> expected;
  for (const TMenuCommand& c : MenuCommandTable()) {
    QAction* a = A(c.item);
    ASSERT_NE(a, nullptr) << c.item;
    a->trigger();
    if (*c.handler) expected.push_back({c.value, a});
  }
  EXPECT_EQ(calls, expected);
  calls.clear();
  // Items outside the command values with a handler go by name; the Customer File items
  // run nothing.
  for (const char* item : {"DebugState", "EditNotesCheck", "ToolsSystemTools", "ToolsDiagnosticsHelpTest",
                           "MailOrders", "ProcessBooks"})
    A(item)->trigger();
  EXPECT_EQ(named, (std::vector<std::string>{"DebugState", "EditNotesCheck", "ToolsSystemTools",
                                             "ToolsDiagnosticsHelpTest"}));
  EXPECT_TRUE(calls.empty());
  // Disabled: neither the item nor a button or key through the model reaches it.
  for (const TMenuCommand& c : MenuCommandTable()) menu->SetEnabled(c.value, false);
  for (const TMenuCommand& c : MenuCommandTable()) {
    EXPECT_FALSE(A(c.item)->isEnabled()) << c.item;
    A(c.item)->trigger();
    menu->Click(c.value, nullptr);
  }
  EXPECT_TRUE(calls.empty());
  menu->SetEnabled(miEditCopy, true);
  int button = 0;
  menu->Click(miEditCopy, &button);
  EXPECT_EQ(calls, (std::vector<Call>{{miEditCopy, &button}}));
}

TEST_F(MainMenuGui, AMouseClickInTheOpenMenuRunsTheItem) {
  MenuInit();
  window.show();
  Settle();
  QMenu* file = menu->SubMenu("mnuFile");
  file->popup(window.mapToGlobal(QPoint(0, 0)));
  Settle();
  ASSERT_TRUE(file->isVisible());
  const QPoint at = file->actionGeometry(A("FileExit")).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, file->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, file->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(file, &press);
  QApplication::sendEvent(file, &release);
  Settle();
  EXPECT_EQ(calls, (std::vector<Call>{{miFileExit, A("FileExit")}}));
  EXPECT_FALSE(file->isVisible());
}

TEST_F(MainMenuGui, TicksAreTheHandlersToSet) {
  MenuInit();
  A("OptionsStrongs")->trigger();
  EXPECT_FALSE(A("OptionsStrongs")->isChecked()) << "Qt's own toggle is undone";
  A("WindowTileCascade")->trigger();
  EXPECT_EQ(menu->TilingGroup()->checkedAction(), A("WindowTileVRNStyle"));
  A("WindowSynchroniseScrolling")->trigger();
  EXPECT_TRUE(A("WindowSynchroniseScrolling")->isChecked());
  EXPECT_EQ(calls.size(), 3u);
  // A handler ticks through the model; the group follows.
  menu->SetChecked(miWindowTileCascade, true);
  EXPECT_EQ(menu->TilingGroup()->checkedAction(), A("WindowTileCascade"));
  EXPECT_FALSE(menu->Checked(miWindowTileVrnStyle));
  menu->SetChecked(miOptionsStrongs, true);
  EXPECT_TRUE(A("OptionsStrongs")->isChecked());
  // An item that was never tickable becomes so when ticked.
  menu->SetChecked(miEditCut, true);
  EXPECT_TRUE(A("EditCut")->isCheckable());
  EXPECT_TRUE(A("EditCut")->isChecked());
}

TEST_F(MainMenuGui, F1OnAHighlightedItemOpensItsHelpTopic) {
  MenuInit();
  window.show();
  Settle();
  QMenu* edit = menu->SubMenu("mnuEdit");
  edit->popup(window.mapToGlobal(QPoint(0, 0)));
  Settle();
  auto f1 = [&](QObject* target) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &key);
  };
  edit->setActiveAction(A("EditCut"));
  f1(edit);
  edit->setActiveAction(A("mnuSearch"));  // a sub-menu has no topic: the window's
  f1(edit);
  edit->hide();
  QMenu* help = menu->SubMenu("mnuHelp");
  help->popup(window.mapToGlobal(QPoint(0, 0)));
  Settle();
  help->setActiveAction(A("HelpTableOfContents"));
  f1(help);
  help->setActiveAction(A("HelpAbout"));
  f1(help);
  help->hide();
  // A window-list entry after WindowBar2 belongs to no item: the window's topic.
  QMenu* windows = menu->WindowMenu();
  QAction* entry = windows->addAction("1 John 3");
  windows->popup(window.mapToGlobal(QPoint(0, 0)));
  Settle();
  windows->setActiveAction(entry);
  f1(windows);
  windows->hide();
  EXPECT_EQ(helps, (std::vector<int>{34, 127, 0, 1, 127}));
  EXPECT_TRUE(calls.empty()) << "F1 runs no command";
  // By default the topic goes to TB_Help, which logs a help file it cannot find.
  menu->ShowHelp = TMainMenu::OpenHelpTopic;
  gStartupLogPath = sandbox.Dir("log");
  gStartupLogList.clear();
  gHelpPath.clear();
  edit->popup(window.mapToGlobal(QPoint(0, 0)));
  Settle();
  edit->setActiveAction(A("EditCut"));
  f1(edit);
  edit->hide();
  gStartupLogPath.clear();
  EXPECT_EQ(gStartupLogList, (std::vector<std::string>{"Help: Missing or Defective Help HelpEditCut"}));
}

// ctest runs the tests in <build>/tests.
QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/mainwindow");
  QDir().mkpath(folder);
  return folder;
}

TEST_F(MainMenuGui, ScreenshotOfTheBarWithTheFileMenuOpen) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  MenuInit();
  ASSERT_TRUE(MenuTitleLoad());
  CustomInit();
  StandardShortCuts();
  host.f.PowerUser = true;
  SetPowerUserOptions();
  EXPECT_TRUE(hooks.messages.shown.empty());
  window.show();
  Settle();
  QMenu* file = menu->SubMenu("mnuFile");
  const QRect fileRect = window.menuBar()->actionGeometry(A("mnuFile"));
  file->popup(window.menuBar()->mapToGlobal(fileRect.bottomLeft()));
  Settle();
  QMenu* open = menu->SubMenu("FileOpen");
  file->setActiveAction(A("FileOpen"));
  open->popup(file->mapToGlobal(file->actionGeometry(A("FileOpen")).topRight()));
  Settle();
  ASSERT_TRUE(file->isVisible());
  ASSERT_TRUE(open->isVisible());
  EXPECT_EQ(A("mnuFile")->text(), "&File");
  EXPECT_EQ(A("FileExit")->text(), "E&xit");
  // Menus are windows of their own: draw them onto the window's picture where they stand.
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  QRect canvas(QPoint(0, 0), window.size());
  for (QMenu* m : {file, open}) canvas |= QRect(m->pos() - origin, m->size());
  QImage image(canvas.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.drawImage(-canvas.topLeft(), window.grab().toImage());
    for (QMenu* m : {file, open}) p.drawImage(m->pos() - origin - canvas.topLeft(), m->grab().toImage());
  }
  const QString path = ShotFolder() + "/main-menu.png";
  ASSERT_TRUE(image.save(path)) << path.toStdString();
  file->hide();
  open->hide();
  Settle();
  // The Window menu: the tiling group's one tick and the two tickable items.
  QMenu* windows = menu->WindowMenu();
  windows->popup(window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(A("mnuWindow")).bottomLeft()));
  Settle();
  ASSERT_TRUE(windows->isVisible());
  const QImage shot = windows->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  const QString windowPath = ShotFolder() + "/main-menu-window.png";
  ASSERT_TRUE(shot.save(windowPath)) << windowPath.toStdString();
  windows->hide();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
