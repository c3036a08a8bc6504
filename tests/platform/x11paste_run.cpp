// labels: integration floating
// The word-processor paste on a real X11 display: the test runs itself again under xvfb-run
// on the xcb platform (skipped without xvfb-run), there without a window manager and, where
// openbox is installed, under it. An X client of our own (support/programs/xclient: Qt, a line
// edit, WM_CLASS "firefox-vrntest") is listed with its class and title after our windows, a
// copy is pasted into its line edit by ClipPasteIntoWordProcessor, and keys meant for it while
// the focus lies elsewhere are not typed at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/qt/x11windows.h"
#include "study/clipboard/clpbrd.h"
#include "study/links/shellhooks.h"
#include "support/formtests.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;

const char* kInner = "VRN_X11_INNER";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns the event loop (our clipboard answers the client's paste) until the file says so.
bool WaitFor(const std::string& file, const std::string& text, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    vrntest::Pump(20);
    if (ReadAll(file) == text) return true;
  }
  return false;
}

// ---- Under the X server ----

class OnX11 : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::ProgramProcess client;
  std::string out;

  void SetUp() override {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "runs under xvfb-run, started by X11Paste";
    plat::InstallQtWindowServices();
    ASSERT_TRUE(plat::x11::Available()) << "no X11 connection on " << std::getenv("DISPLAY");
    out = box.root() + "client.txt";
    client = vrntest::SpawnProgram({std::string(VRN_TEST_PROGRAMS_DIR) + "/xclient", out},
                                   vrntest::ProgramEnvironment({"QT_QPA_PLATFORM=xcb"}), box.root() + "client.err");
    ASSERT_GT(client.pid, 0);
    ASSERT_TRUE(WaitFor(out, "ready", 20000)) << vrntest::Sandbox::Read(client.err);
    StudyShell::SetShell(nullptr);
    ResetClpBrd();
    ResetWordProcessors();
  }
  void TearDown() override {
    if (client.pid > 0) {
      vrntest::SignalChild(client, SIGTERM);
      vrntest::WaitExit(client, 10);
    }
    ResetClpBrd();
    ResetWordProcessors();
  }
  static plat::WindowInfo Listed(const std::string& cls) {
    TWindowList list;
    GetWindowList(list);
    for (const TWindowListItem& w : list)
      if (w.ClassName == cls) return {w.ClassName, w.Caption, w.Handle};
    return {};
  }
};

TEST_F(OnX11, TheClientIsListedAndACopyIsPastedIntoIt) {
  QWidget own;
  own.setWindowTitle("Vorlan Bible");
  own.show();
  vrntest::Pump(200);
  TWindowList list;
  GetWindowList(list);
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.front().Caption, "Vorlan Bible");  // ours first
  const plat::WindowInfo client = Listed("firefox-vrntest");
  EXPECT_EQ(client.caption, "Verse Pad");
  EXPECT_TRUE(plat::x11::IsForeign(client.handle));
  EXPECT_TRUE(plat::hooks().windowList->OtherPrograms());

  ClipPutRTF("{\\rtf\\ansi For God so loved the world.}");
  std::intptr_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 17);
  EXPECT_EQ(window, client.handle);
  EXPECT_TRUE(ClipPasteIntoWordProcessor());
  EXPECT_TRUE(WaitFor(out, "For God so loved the world.", 10000)) << ReadAll(out);
}

TEST_F(OnX11, KeysForAWindowWithoutTheFocusAreNotTyped) {
  QLineEdit own;
  own.setWindowTitle("Vorlan Bible");
  own.show();
  own.activateWindow();
  own.setFocus();
  vrntest::Pump(300);
  const plat::WindowInfo client = Listed("firefox-vrntest");
  ASSERT_NE(client.handle, 0);
  // Our window holds the focus: the client is not raised, so nothing may reach it.
  EXPECT_FALSE(SysKeysInto(client.handle, {{'X', false}, {'X', true}}));
  vrntest::Pump(300);
  EXPECT_EQ(ReadAll(out), "ready");
  EXPECT_EQ(own.text(), "");
}

// ---- The outer run ----

TEST(X11Paste, UnderXvfb) {
  if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run";
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const bool openbox = std::system("command -v openbox > /dev/null 2>&1") == 0;
  vrntest::Sandbox box;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (bool manager : {false, true}) {
    if (manager && !openbox) continue;
    SCOPED_TRACE(manager ? "under openbox" : "without a window manager");
    // The window manager runs beside the test inside the same X server.
    const std::string inner = "'" + self + "' --gtest_filter=OnX11.*";
    const std::string command = manager ? "openbox & sleep 1; " + inner + "; code=$?; kill %1; exit $code" : inner;
    vrntest::ProgramProcess run = vrntest::SpawnProgram(
        {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", command},
        vrntest::ProgramEnvironment({"QT_QPA_PLATFORM=xcb", std::string(kInner) + "=1", "WAYLAND_DISPLAY="}),
        box.root() + (manager ? "openbox.err" : "bare.err"));
    ASSERT_GT(run.pid, 0);
    const int code = vrntest::WaitExit(run, 180);
    EXPECT_EQ(code, 0) << ReadAll(run.err + ".out") << ReadAll(run.err);
    EXPECT_NE(ReadAll(run.err + ".out").find("[  PASSED  ] 2 tests"), std::string::npos) << ReadAll(run.err + ".out");
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
