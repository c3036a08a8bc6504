// labels: integration wholeprogram
// The command sweep on an X server with a window manager, as a desktop user runs the program:
// Xvfb at 1024 x 768 with openbox, started by the test, the real Vrn on the xcb platform.
// Every menu command answered by Enter (also on 800 x 800 and 1280 x 1024 screens), each form
// and window it opens inside the screen whole, and the desktop files loaded by the real manager.
// Skipped when xvfb-run, openbox or xprop is missing. Pictures in
// <build>/screenshots/commands/xcb/.
#include <cstdlib>
#include <string>
#include <utility>

#include "support/sweepdesktops.h"
#include "support/sweepmenu.h"

namespace {

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

class SweepOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"xvfb-run", "Xvfb", "openbox", "xprop"})
      if (!Have(p)) GTEST_SKIP() << p << " is not installed (scripts/install-deps.sh installs it)";
  }
};

TEST_F(SweepOnX, EveryMenuCommandAnsweredByEnter) {
  vrntest::TSweepOptions o;
  o.xcb = true;
  o.shots = vrntest::ScreenshotFolder("commands/xcb");
  vrntest::RunMenuSweep("xcb-menu", " enter", o);
}

// Every form and window of the menu commands lies inside the screen's work area whole, its
// texts whole and its controls inside their groups, on a small square screen and a large one
// too (before, the Help window's foot was below an 800-pixel screen).
TEST_F(SweepOnX, EveryMenuCommandsFormsFitSmallAndLargeScreens) {
  for (const auto& [width, height] : {std::pair{800, 800}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    vrntest::TSweepOptions o;
    o.xcb = true;
    o.screenWidth = width;
    o.screenHeight = height;
    o.shots = vrntest::ScreenshotFolder("commands/xcb-" + std::to_string(width));
    vrntest::RunMenuSweep("xcb-menu-" + std::to_string(width), " enter", o);
  }
}

TEST_F(SweepOnX, DesktopsLoadedByTheRealManager) {
  vrntest::TSweepOptions o;
  o.xcb = true;
  vrntest::RunDesktopLoads("xcb-desktops", o);
}

}  // namespace
