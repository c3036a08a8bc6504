// labels: integration screenreader
// The screen reader's control file on a real X11 display: the test runs itself again under
// xvfb-run on the xcb platform (skipped without xvfb-run). A stand-in for the reader (our X
// client, support/programs/xclient, copied into a folder with "Settings/<language>" beside it
// and showing a window captioned "JAWS") is found through the window's _NET_WM_PID and its
// /proc/<pid>/exe, and Vrn.jcf is written into each language folder there, once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/system/jaws.h"
#include "foundation/text/textlines.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/qt/x11windows.h"
#include "support/formtests.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;

const char* kInner = "VRN_X11_READER_INNER";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReaderOnX11 : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::ProgramProcess reader;
  std::string folder;

  void SetUp() override {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "runs under xvfb-run, started by X11ScreenReader";
    plat::InstallQtWindowServices();
    ASSERT_TRUE(plat::x11::Available()) << "no X11 connection on " << std::getenv("DISPLAY");
    folder = box.Dir("Reader");
    for (const char* language : {"Settings/enu", "Settings/deu", "Settings/MrgTemp"}) box.Dir(std::string("Reader/") + language);
    fs::copy_file(std::string(VRN_TEST_PROGRAMS_DIR) + "/xclient", folder + "reader");
    const std::string out = box.root() + "reader.txt";
    reader = vrntest::SpawnProgram({folder + "reader", out, "JAWS"}, vrntest::ProgramEnvironment({"QT_QPA_PLATFORM=xcb"}),
                                   box.root() + "reader.err");
    ASSERT_GT(reader.pid, 0);
    for (int waited = 0; waited < 20000 && ReadAll(out) != "ready"; waited += 20) vrntest::Pump(20);
    ASSERT_EQ(ReadAll(out), "ready") << vrntest::Sandbox::Read(reader.err);
  }
  void TearDown() override {
    if (reader.pid > 0) {
      vrntest::SignalChild(reader, SIGTERM);
      vrntest::WaitExit(reader, 10);
    }
  }
};

TEST_F(ReaderOnX11, TheControlFileGoesBesideTheRunningReadersProgram) {
  // The reader's window is listed, and its process is the stand-in's.
  std::intptr_t window = 0;
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows())
    if (w.caption == "JAWS") window = w.handle;
  ASSERT_NE(window, 0);
  EXPECT_EQ(plat::hooksExt().windowProcesses->ProcessId(window), static_cast<long>(reader.pid));
  EXPECT_EQ(GetProcessNameFromWnd(window), folder + "reader");
  EXPECT_TRUE(JawsScreenReaderExists());

  // Both language folders get the whole file; the reader's merge folder none.
  ASSERT_TRUE(SetupJawsClasses("Vrn"));
  TStringList lines;
  BuildJawsControlFile(lines);
  std::string want;
  for (const std::string& l : lines) want += l + "\r\n";
  EXPECT_EQ(ReadAll(folder + "Settings/enu/Vrn.jcf"), want);
  EXPECT_EQ(ReadAll(folder + "Settings/deu/Vrn.jcf"), want);
  EXPECT_FALSE(fs::exists(folder + "Settings/MrgTemp/Vrn.jcf"));
  // A file that is there is left alone.
  EXPECT_FALSE(SetupJawsClasses("Vrn"));
}

TEST_F(ReaderOnX11, OurOwnWindowsAreOurProcess) {
  QWidget own;
  own.setWindowTitle("Vorlan Bible");
  own.show();
  vrntest::Pump(100);
  EXPECT_EQ(plat::hooksExt().windowProcesses->ProcessId(plat::HandleOfWidget(&own)), static_cast<long>(::getpid()));
  EXPECT_EQ(plat::hooksExt().windowProcesses->ProcessId(12345), 0);  // no window of ours
}

// ---- The outer run ----

TEST(X11ScreenReader, UnderXvfb) {
  if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run";
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  vrntest::Sandbox box;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  vrntest::ProgramProcess run = vrntest::SpawnProgram(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", self, "--gtest_filter=ReaderOnX11.*"},
      vrntest::ProgramEnvironment({"QT_QPA_PLATFORM=xcb", std::string(kInner) + "=1", "WAYLAND_DISPLAY="}),
      box.root() + "run.err");
  ASSERT_GT(run.pid, 0);
  const int code = vrntest::WaitExit(run, 180);
  EXPECT_EQ(code, 0) << ReadAll(run.err + ".out") << ReadAll(run.err);
  EXPECT_NE(ReadAll(run.err + ".out").find("[  PASSED  ] 2 tests"), std::string::npos) << ReadAll(run.err + ".out");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
