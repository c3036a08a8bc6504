// labels: integration windows
// The program's windows on a desktop with a window manager: one Xvfb session with openbox
// kept for each test, so that program starts meet the same screen as a user's starts do.
// The main window's frame as the window manager placed it over ten starts, the right mouse
// button in the document windows, the About box's keys. Skipped when Xvfb, openbox, xprop or
// xwininfo is missing. Pictures in <build>/screenshots/windows/.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"
#include "support/xsession.h"

namespace {

class WindowsOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = vrntest::MissingSessionProgram(); !missing.empty())
      GTEST_SKIP() << missing << " is not installed (scripts/install-deps.sh installs it)";
    const std::string ready = run.Prepare();
    ASSERT_TRUE(ready.empty()) << ready;
    const std::string started = session.Start(run.root());
    ASSERT_TRUE(started.empty()) << started;
    o.display = session.display();
  }
  vrntest::TSweepRun run{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  vrntest::TXSession session;
  vrntest::TSweepOptions o;
};

std::string Text(const vrntest::TXFrame& f) {
  return std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" + std::to_string(f.height) +
         " (client " + std::to_string(f.clientX) + "," + std::to_string(f.clientY) + " " + std::to_string(f.clientWidth) +
         "x" + std::to_string(f.clientHeight) + ")";
}

// Each start restores the frame the last one saved: ten starts leave it where the first
// start put it (before, it climbed by its title bar at every start until it left the screen).
TEST_F(WindowsOnX, TenStartsLeaveTheMainWindowsFrameWhereItWas) {
  std::vector<vrntest::TXFrame> frames;
  for (int start = 0; start < 10; ++start) {
    std::string err;
    vrntest::TXFrame f;
    const int code = run.StartAndStop(o, err, {}, [&] {
      for (int i = 0; i < 20 && !(f = session.Frame("Vorlan Bible")).found; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    ASSERT_EQ(code, 0) << "start " << start + 1 << ": " << err;
    ASSERT_TRUE(f.found) << "start " << start + 1 << ": no main window in\n" << session.Output("xwininfo -root -tree");
    frames.push_back(f);
  }
  // The window manager framed it: a title bar above the client, and all of it on the screen.
  EXPECT_LT(frames[0].y, frames[0].clientY) << Text(frames[0]);
  EXPECT_GE(frames[0].x, 0) << Text(frames[0]);
  EXPECT_GE(frames[0].y, 0) << Text(frames[0]);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(Text(frames[i]), Text(frames[0])) << "start " << i + 1;
}

// A right click in a passage window's text opens the window's own menu, its items as the
// window sets them, never the text box's Copy / Select All.
TEST_F(WindowsOnX, TheRightButtonOpensTheWindowsMenu) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/rightclick");
  const std::vector<std::string> steps = {"desktop:Popups", "rightclick:ctVSN", "rightclick:ctXRF", "rightclick:ctNTS"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i < done.size(); ++i) {
    ASSERT_EQ(done[i].popups.size(), 1u) << done[i].text << " " << done[i].note;
    EXPECT_EQ(done[i].popups[0].substr(0, 8), "Popup | ") << done[i].popups[0];
    EXPECT_EQ(done[i].popups[0].find("Select All"), std::string::npos) << done[i].popups[0];
  }
  EXPECT_EQ(done[1].popups[0], "Popup | ");
}

// The About box answers Enter and Escape as every dialog does.
TEST_F(WindowsOnX, TheAboutBoxClosesOnEnterAndEscape) {
  const std::string about = "menu:" + std::to_string(miHelpAbout);
  const std::vector<std::string> steps = {about + " enter", about + " escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (const vrntest::TSweepStep& s : done) {
    EXPECT_EQ(s.opened, "AboutBox") << s.text;
    EXPECT_EQ(s.unanswered, std::vector<std::string>{}) << s.text;
  }
}

}  // namespace
