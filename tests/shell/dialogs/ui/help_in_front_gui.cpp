// labels: gui wholeprogram help
// The help viewer opens in front of the modal dialog whose F1 asked for it, captioned with the
// page's heading, and takes keys while the dialog waits: offscreen, and under a real window
// manager (Xvfb with openbox, started by this test), where the window manager's stacking and
// focus are read back from the X server. The box used is the program's message box, a modal
// question that stays on top of other windows: the hardest window to stand in front of.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTextBrowser>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "foundation/messages/help.h"
#include "platform/hooks.h"
#include "platform/qt/helpviewer_qt.h"
#include "platform/qt/modalrunner.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "support/formtests.h"
#include "support/programrun.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/testmain.h"

namespace {

const char* const kUnderWm = "VRN_HELP_UNDER_WM";
bool UnderWindowManager() { return std::getenv(kUnderWm) != nullptr; }

// Output of a command of the X tools, "" when it fails.
std::string XOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    if (::pclose(p) != 0) out.clear();
  }
  return out;
}

// The window ids of a root-window property ("... window id # 0x1, 0x2"), in order.
std::vector<unsigned long> RootWindows(const std::string& property) {
  std::vector<unsigned long> ids;
  const std::string text = XOutput("xprop -root -notype " + property);
  const auto hash = text.find('#');
  if (hash == std::string::npos) return ids;
  std::istringstream in(text.substr(hash + 1));
  for (std::string id; std::getline(in, id, ',');) ids.push_back(std::stoul(id, nullptr, 16));
  return ids;
}

struct Seen {
  bool viewerShown = false, transientOfDialog = false, tookKey = false;
  bool activeInWm = false, aboveDialogInWm = false;
  QString caption;
};

// Counts the key presses that reach the viewer.
class KeyCounter : public QObject {
 public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    presses += e->type() == QEvent::KeyPress;
    return false;
  }
};

// Shows the box as the program's modal runner does, presses F1 in it through the window
// system, and looks at the viewer while the box still waits.
class F1Runner : public plat::ModalRunner {
 public:
  plat::QtHelpViewer* viewer = nullptr;
  Seen seen;
  int Run(QDialog& d) override {
    d.move(480, 440);  // so that the picture shows the viewer over a part of it
    d.show();
    d.raise();
    d.activateWindow();
    WaitFor([&] { return d.isVisible() && d.windowHandle() && d.windowHandle()->isExposed(); });
    if (UnderWindowManager()) WaitFor([&] { return QGuiApplication::focusWindow() == d.windowHandle(); });
    QTest::keyClick(d.windowHandle(), Qt::Key_F1);
    QTextBrowser* b = viewer->Window();
    seen.viewerShown = b && b->isVisible();
    if (!seen.viewerShown) return QDialog::Rejected;
    WaitFor([&] { return b->windowHandle() && b->windowHandle()->isExposed(); });
    seen.caption = b->windowTitle();
    seen.transientOfDialog = b->windowHandle()->transientParent() == d.windowHandle();
    if (UnderWindowManager()) {
      const unsigned long own = b->winId(), box = d.winId();
      WaitFor([&] {
        const auto active = RootWindows("_NET_ACTIVE_WINDOW");
        const auto stack = RootWindows("_NET_CLIENT_LIST_STACKING");
        const auto at = [&](unsigned long w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
        seen.activeInWm = !active.empty() && active[0] == own;
        seen.aboveDialogInWm = at(own) < static_cast<long>(stack.size()) && at(box) < at(own);
        return seen.activeInWm && seen.aboveDialogInWm;
      });
    }
    KeyCounter keys;
    b->installEventFilter(&keys);
    QTest::keyClick(b->windowHandle(), Qt::Key_Down);
    vrntest::Pump(50);
    b->removeEventFilter(&keys);
    seen.tookKey = keys.presses > 0;
    SaveScreen(d, *b);
    viewer->Close();
    vrntest::Pump(20);
    d.reject();
    return d.result();
  }

 private:
  template <typename F>
  static void WaitFor(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < (UnderWindowManager() ? 8000 : 1000)) vrntest::Pump(20);
  }
  // The screen as the user sees it: under the window manager the X server's own picture.
  static void SaveScreen(QDialog& d, QTextBrowser& b) {
    const std::string folder = vrntest::ScreenshotFolder("help");
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
    if (shot.isNull() || !UnderWindowManager()) {
      // Offscreen there is no screen to grab: the dialog, and the viewer laid over it.
      const QRect area = d.frameGeometry().united(b.frameGeometry());
      shot = QImage(area.size(), QImage::Format_RGB32);
      shot.fill(Qt::darkGray);
      QPainter p(&shot);
      p.drawImage(d.geometry().topLeft() - area.topLeft(), d.grab().toImage());
      p.drawImage(b.geometry().topLeft() - area.topLeft(), b.grab().toImage());
    }
    shot.save(QString::fromStdString(folder + (UnderWindowManager() ? "help-over-box-wm.png" : "help-over-box.png")));
  }
};

class HelpInFront : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  F1Runner runner;
  void SetUp() override {
    InstallMessageDialog();
    runner.viewer = &plat::InstallQtHelpViewer();
    plat::modalRunner() = &runner;
    gHelpPath = std::string(VRN_STAGE_DIR) + "/HelpEng.CHM";
  }
  void TearDown() override {
    plat::ResetModalRunner();
    ResetHelp();
  }
  void AskWithHelp() {
    ASSERT_TRUE(std::filesystem::exists(gHelpPath)) << "the build stages the help";
    // A question with a help topic: Yes, No and Help; F1 presses Help.
    plat::hooks().messageDialog->Show("Keep the settings of this computer?", "Question", "HelpConfigureUserSystem", 3);
    const Seen& s = runner.seen;
    EXPECT_TRUE(s.viewerShown) << "F1 in the box opened no help";
    EXPECT_EQ(s.caption.toStdString(), "Configure User System");
    EXPECT_TRUE(s.transientOfDialog) << "the viewer does not stand over the box that asked";
    EXPECT_TRUE(s.tookKey) << "the box that asked shuts the viewer off from the keyboard";
  }
};

TEST_F(HelpInFront, OfTheModalBoxWhoseF1AskedForIt) {
  if (UnderWindowManager()) GTEST_SKIP() << "the window-manager run checks its own case";
  AskWithHelp();
}

TEST_F(HelpInFront, UnderAWindowManager) {
  if (UnderWindowManager()) {
    // The child run: wait for openbox, then the same case, and what the window manager did.
    for (int i = 0; i < 100 && XOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
      vrntest::Pump(100);
    AskWithHelp();
    EXPECT_TRUE(runner.seen.aboveDialogInWm) << "openbox stacks the viewer below the box";
    EXPECT_TRUE(runner.seen.activeInWm) << "openbox does not give the viewer the focus";
    return;
  }
  for (const char* tool : {"xvfb-run", "openbox", "xprop"})
    if (std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << tool << " is not installed";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string err = vrntest::ProgramBuildFolder() + "tests/help-in-front-wm.err";
  vrntest::ProgramProcess p = vrntest::SpawnProgram(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c",
       "openbox > /dev/null 2>&1 & exec \"$0\" --gtest_filter=HelpInFront.UnderAWindowManager", self},
      vrntest::ProgramEnvironment({"QT_QPA_PLATFORM=xcb", std::string(kUnderWm) + "=1"}), err);
  ASSERT_GT(p.pid, 0);
  const int code = vrntest::WaitExit(p, 120);
  std::ifstream out(err + ".out"), errors(err);
  std::stringstream log;
  log << out.rdbuf() << errors.rdbuf();
  EXPECT_EQ(code, 0) << log.str();
  EXPECT_NE(log.str().find("[  PASSED  ] 1 test"), std::string::npos) << log.str();
}

// A few shipped pages as the viewer shows them: the contents, a window's page with its
// lists, the shared page opened at its second heading, and the print dialog's page.
TEST_F(HelpInFront, ShippedPagesAsTheViewerShowsThem) {
  if (UnderWindowManager()) GTEST_SKIP() << "offscreen only";
  const struct {
    int topic;
    const char* shot;
    const char* caption;
  } pages[] = {{0, "contents", "Help Contents"},
               {18, "passage-window", "The Passage Window"},
               {89, "reset-program", "PDA HotSync Interface and Reset Program"},
               {80, "print", "Print"}};
  for (const auto& p : pages) {
    TB_Help(p.topic, "");
    QTextBrowser* b = runner.viewer->Window();
    ASSERT_NE(b, nullptr) << p.shot;
    b->resize(720, 560);
    EXPECT_EQ(b->windowTitle().toStdString(), p.caption);
    const std::string text = b->toPlainText().toStdString();
    EXPECT_EQ(text.substr(0, text.find('\n')), p.caption == std::string("PDA HotSync Interface and Reset Program")
                                                    ? "PDA HotSync Interface"
                                                    : p.caption);
    vrntest::SaveFormPicture(*b, vrntest::ScreenshotFolder("help"), p.shot);
  }
  runner.viewer->Close();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
