// labels: slow integration windows
// The main window over ten starts where the Quick Study, the maximise and the frame meet the
// screen: without a window manager (a window is its own frame) and maximised under openbox.
// The window manager's view of the frame is read with xwininfo. Ten starts of the sanitizer
// build take about a minute each test: a climb of a few pixels a start shows only over several.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/formtests.h"
#include "support/windowsfixture.h"

namespace {

class TNoManager : public vrntest::TWindowsOnX {
 protected:
  TNoManager() : TWindowsOnX(false) {}
};
using TWithManager = vrntest::TWindowsOnX;

bool OnScreen(const vrntest::TXFrame& f) { return f.x >= 0 && f.y >= 0 && f.x + f.width <= 1024 && f.y + f.height <= 768; }

TEST_F(TNoManager, TenStartsLeaveTheMainWindowWhereItWas) {
  const std::vector<vrntest::TXFrame> frames = vrntest::MainFrames(run, session, o, 10);
  ASSERT_EQ(frames.size(), 10u);
  // Nothing framed it: the window is its own frame, where the first start put it (a twentieth
  // of the work area from its corner).
  EXPECT_EQ(vrntest::FrameText(frames[0]), "51,38 918x684 (client 51,38 918x684)");
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(vrntest::FrameText(frames[i]), vrntest::FrameText(frames[0])) << "start " << i + 1;
}

// Maximised by the frame's button, the window fills the work area with its whole frame
// (title bar on the screen), and the starts after keep it so.
TEST_F(TWithManager, AMaximisedMainWindowStaysOnTheScreenOverTenStarts) {
  o.shots = vrntest::ScreenshotFolder("windows/maximised");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"mainmaximise", "state"}, o, {});
  ASSERT_EQ(done.size(), 2u);
  const std::vector<vrntest::TXFrame> frames = vrntest::MainFrames(run, session, o, 9);
  ASSERT_EQ(frames.size(), 9u);
  // The desktop's saved bounds, for the message.
  std::string saved;
  for (const auto& e : std::filesystem::directory_iterator(run.DesktopFolder())) {
    std::istringstream lines(vrntest::Sandbox::Read(e.path().string()));
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("Mdi", 0) == 0 || l.rfind("DeskTopWindowState", 0) == 0 || l.rfind("Screen", 0) == 0)
        saved += e.path().filename().string() + ": " + l + "\n";
  }
  SCOPED_TRACE(saved);
  EXPECT_TRUE(OnScreen(frames[0])) << vrntest::FrameText(frames[0]);
  EXPECT_LT(frames[0].y, frames[0].clientY) << vrntest::FrameText(frames[0]);
  EXPECT_EQ(frames[0].width, 1024) << vrntest::FrameText(frames[0]);
  EXPECT_EQ(frames[0].y + frames[0].height, 768) << vrntest::FrameText(frames[0]);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(vrntest::FrameText(frames[i]), vrntest::FrameText(frames[0])) << "start " << i + 2;
}

}  // namespace
