// labels: gui shell mainwindow
// The real main window offscreen, without a start-up: its layout and names, the Window list,
// wheel routing to the active document window, the private messages, its own maximise
// toggle, the window mode and the new-window and synchronised-scrolling ticks.
#include "shell/mainwindow/ui/mdiform.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

#include "engine/catalogue/biblectl.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "support/formtests.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  while (t.elapsed() < ms);
}

std::string ShotFolder() { return vrntest::ScreenshotFolder("mainwindow"); }

// One document window the manager pretends is active; records what reaches it.
class OneWindow final : public TChildWindows {
 public:
  TMdiChild* const child = reinterpret_cast<TMdiChild*>(&marker);
  std::vector<int> wheels;
  std::vector<std::string> calls;
  bool active = true;
  int GetChildCount() override { return 1; }
  bool GetChild(int& cursor, TMdiChild*& c) override {
    c = cursor++ == 0 ? child : nullptr;
    return c != nullptr;
  }
  TMdiChild* MdiCheck(TMdiChild* c) override { return c == child ? c : nullptr; }
  TMdiChild* GetActiveChild() override { return active ? child : nullptr; }
  int ChildId(TMdiChild*) override { return 7; }
  bool IsNormalState(TMdiChild*) override { return false; }
  void ShowNormal(TMdiChild*) override { calls.push_back("ShowNormal"); }
  bool BoxCommand(TMdiChild*, TBoxCommand c) override {
    calls.push_back(c == TBoxCommand::SetFocus ? "SetFocus" : "box");
    return true;
  }
  void FocusChild(TMdiChild*, const std::string& tag) override { calls.push_back("Focus " + tag); }
  bool FormMouseWheel(TMdiChild*, int delta) override {
    wheels.push_back(delta);
    return true;
  }

 private:
  int marker = 0;
};

class MainWindowTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  OneWindow windows;
  void SetUp() override {
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    SetChildWindows(&windows);
  }
  void TearDown() override {
    SetChildWindows(nullptr);
    TMdiForm::CommandProbe() = nullptr;
    gUserDataPath.clear();
    gProgramPath.clear();
  }
};

QWidget* Child(QWidget& w, const char* name) { return w.findChild<QWidget*>(name); }

TEST_F(MainWindowTest, LayoutNamesEveryPartAndStacksToolBarAreaAndStatus) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.resize(900, 640);
  form.show();
  form.SetStatusLine("Status");
  Pump(100);
  EXPECT_EQ(form.objectName(), "MdiForm");
  for (const char* name : {"ToolBarArea", "StatusArea", "StatusLine", "WebSite", "QuickStudy", "QSDictionaryEntry",
                           "QSLibraryItems", "QSLibraries"})
    EXPECT_NE(Child(form, name), nullptr) << name;
  EXPECT_EQ(form.ToolBarArea->geometry().top(), 0);
  EXPECT_LE(form.ToolBarArea->geometry().bottom(), form.mdiArea()->geometry().top());
  EXPECT_LE(form.mdiArea()->geometry().bottom(), form.StatusArea->geometry().top());
  EXPECT_EQ(form.StatusArea->height(), 20);
  EXPECT_EQ(form.WebSite->width(), 150);
  // The twelve function-key buttons on the bar, named by index; the menu bar by item names.
  ASSERT_GE(form.f.Buttons.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    auto* b = form.ToolBarArea->findChild<QToolButton*>(QString::number(i));
    EXPECT_NE(b, nullptr) << i;
  }
  EXPECT_NE(form.menuBar()->findChild<QMenu*>("mnuWindow"), nullptr);
  ASSERT_NE(form.Menu(), nullptr);
  MenuInit();
  EXPECT_TRUE(form.Menu()->HasItem(miFileExit));
  // The geometry the tiling sees: the client less the bar and the status line.
  const TWinSizeFacts facts = form.WinSizeFacts();
  EXPECT_EQ(facts.ClientWidth, form.centralWidget()->width());
  EXPECT_TRUE(facts.ToolBarShown);
  EXPECT_TRUE(facts.StatusShown);
  EXPECT_EQ(facts.PanelWidth, 0);
  // The form defaults accept every control of the window (labels are static texts).
  // The form defaults take the window whole and leave its size to the user.
  struct MainHost : FormHost {
    QWidget* main = nullptr;
    QWidget* MainForm() override { return main; }
  } host;
  host.main = &form;
  FormHost* saved = formHost();
  formHost() = &host;
  const QSize before = form.size();
  EXPECT_NO_THROW(SetFormDefaults(form));
  Pump(50);
  EXPECT_EQ(form.size(), before);
  formHost() = saved;
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, WindowListKeepsOneItemPerWindowAndItsSeparator) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  QMenu* menu = form.MainMenu()->WindowMenu();
  QAction* bar = form.MainMenu()->WindowBar2();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(bar, nullptr);
  const int before = static_cast<int>(menu->actions().size());
  form.WindowListAdd(7, "Genesis 1 & 2");
  form.WindowListAdd(8, "John 3");
  EXPECT_EQ(form.f.WindowListCount, 2);
  EXPECT_TRUE(bar->isVisible());
  ASSERT_EQ(static_cast<int>(menu->actions().size()), before + 2);
  QAction* first = menu->actions()[before];
  EXPECT_EQ(first->text(), "Genesis 1 && 2") << "a caption's & is no access key";
  form.WindowListUpdate(7, "Exodus 3");
  EXPECT_EQ(first->text(), "Exodus 3");
  // Choosing the entry restores the window and focuses its text.
  first->trigger();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"ShowNormal", "SetFocus"}));
  form.WindowListDelete(8);
  EXPECT_TRUE(bar->isVisible());
  form.WindowListDelete(7);
  EXPECT_EQ(form.f.WindowListCount, 0);
  EXPECT_FALSE(bar->isVisible());
  Pump(20);
  EXPECT_EQ(static_cast<int>(menu->actions().size()), before);
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, AWheelOverTheWindowReachesTheActiveDocumentWindowOnce) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.resize(800, 600);
  form.show();
  Pump(50);
  auto wheel = [](QWidget* target, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  };
  wheel(form.ToolBarArea, 120);
  EXPECT_EQ(windows.wheels, std::vector<int>{120});
  wheel(form.mdiArea()->viewport(), -120);
  EXPECT_EQ(windows.wheels, (std::vector<int>{120, -120}));
  // A dialog is another top-level window: its wheel stays its own.
  QDialog dialog;
  dialog.resize(200, 100);
  dialog.show();
  Pump(20);
  wheel(&dialog, 240);
  EXPECT_EQ(windows.wheels.size(), 2u);
  // Without an active document window nothing takes it.
  windows.active = false;
  wheel(form.ToolBarArea, 120);
  EXPECT_EQ(windows.wheels.size(), 2u);
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, PrivateMessagesRunTheirCommandsAndAccountingIsIgnored) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  std::vector<std::string> ran;
  TMdiForm::CommandProbe() = [&](const std::string& handler, const void*) {
    ran.push_back(handler);
    return true;
  };
  ASSERT_TRUE(form.PostMessage(plat::CMExecuteDictionary, 0, 0));
  ASSERT_TRUE(form.PostMessage(plat::CMExecuteAccounting, 0, 0));
  ASSERT_TRUE(form.PostMessage(plat::CMExecuteBackup, 0, 0));
  Pump(50);
  EXPECT_EQ(ran, (std::vector<std::string>{"ViewDictionaryClick", "ToolsDirectoryBackupClick"}));
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, MaximiseIsTheWindowsOwnToggle) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.f.ReadyFlag = true;
  form.show();
  Pump(50);
  const QRect normal = form.geometry();
  const QRect work(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  form.WindowMaximizeRestore();
  Pump(50);
  EXPECT_TRUE(form.f.DeskTopMaximized) << "the toggle's own resize keeps the state";
  EXPECT_EQ(form.frameGeometry().size(), work.size()) << "the whole frame fills the work area";
  form.WindowMaximizeRestore();
  Pump(50);
  EXPECT_FALSE(form.f.DeskTopMaximized);
  EXPECT_EQ(form.geometry().size(), normal.size());
  // Maximise, a resize by the user, maximise again: the second maximises again.
  form.WindowMaximizeRestore();
  Pump(50);
  form.resize(500, 400);
  Pump(50);
  EXPECT_FALSE(form.f.DeskTopMaximized);
  form.WindowMaximizeRestore();
  Pump(50);
  EXPECT_TRUE(form.f.DeskTopMaximized);
  EXPECT_EQ(form.frameGeometry().size(), work.size());
  // The frame's own maximise never stays: the window's toggle takes its place.
  form.setWindowState(Qt::WindowMaximized);
  Pump(100);
  EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, WindowModeAndTheWindowTicks) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  MenuInit();
  TMenuModel& m = *form.Menu();
  ASSERT_TRUE(m.HasItem(miWindowTileHorizontal));
  EXPECT_EQ(form.f.WindowMode, 5) << "the form's ticked item";
  EXPECT_TRUE(m.Checked(miWindowTileVrnStyle));
  form.SetWindowMode(miWindowTileCustomCascade, 7);
  form.SetNewWindowFlg(true);
  EXPECT_TRUE(form.f.NewWindowFlg);
  EXPECT_TRUE(m.Checked(miWindowOpenNewWindow));
  // Entering the VRN style keeps the flag aside; leaving it gives it back.
  form.SetWindowMode(miWindowTileVrnStyle, 5);
  EXPECT_EQ(form.f.WindowMode, 5);
  EXPECT_TRUE(m.Checked(miWindowTileVrnStyle));
  form.f.NewWindowFlg = false;
  form.SetWindowMode(miWindowTileHorizontal, 2);
  EXPECT_EQ(form.f.WindowMode, 2);
  EXPECT_TRUE(form.f.NewWindowFlg);
  EXPECT_TRUE(m.Checked(miWindowTileHorizontal));
  EXPECT_FALSE(m.Checked(miWindowTileVrnStyle)) << "one tiling item ticked";
  // Synchronised scrolling is the item's tick.
  form.SetSyncScrolling(false);
  EXPECT_FALSE(form.GetSyncScrolling());
  form.SetSyncScrolling(true);
  EXPECT_TRUE(form.GetSyncScrolling());
  EXPECT_TRUE(form.SyncScrollingDisable());
  EXPECT_FALSE(form.GetSyncScrolling());
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, ActivationFocusesTheWindowThatWasActive) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.AppOnDeActivate();
  EXPECT_EQ(form.f.DeactivatedForm, windows.child);
  form.AppOnActivate();
  EXPECT_EQ(windows.calls, std::vector<std::string>{"Focus AppOnActivate"});
  EXPECT_EQ(form.f.DeactivatedForm, nullptr);
  // "AutoLoad.Lst" waiting closes the window with message 319 once a desktop is loaded.
  box.Write("user/AutoLoad.Lst", "KJV.Arc\r\n");
  form.f.DeskTopLoaded = true;
  form.AppOnActivate();
  EXPECT_TRUE(form.f.AutoLoadPending);
  ASSERT_FALSE(hooks.messages.shown.empty());
  MdiForm = nullptr;
}

TEST_F(MainWindowTest, Screenshot) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.resize(900, 600);
  form.show();
  form.SetStatusLine("(KJV / SysMrk)    [Default]");
  form.WindowListAdd(1, "Genesis 1");
  Pump(100);
  form.grab().save(QString::fromStdString(ShotFolder() + "main-window-bare.png"), "PNG");
  MdiForm = nullptr;
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
