// labels: integration wholeprogram
// The command sweep over the tool bar of the default desktop: each of its twelve buttons
// clicked and each function key pressed (Ctrl+F1, F2 to F12), every form answered once by
// Enter and once by Escape; and each button's caption shown whole on screens of each width the
// default fonts know. Pictures of the Enter run in <build>/screenshots/commands/toolbar/.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/text/vb.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

// A tool-bar report's line (after its prefix) in its fields, each trimmed.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream fields(line);
  for (std::string x; std::getline(fields, x, '|');) f.push_back(VBTrim(x));
  return f;
}

TEST(SweepToolBar, EveryButtonAndFunctionKey) {
  vrntest::TSweepRun run("toolbar");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  std::vector<std::string> steps = {"toolbar"};
  for (const char* answer : {" enter", " escape"}) {
    // Edit Note (F10) answered by Enter opens the personal notes in the editor, which the
    // user leaves before the next key.
    const bool enter = std::string(answer) == " enter";
    for (int i = 0; i < 12; ++i) {
      steps.push_back("button:" + std::to_string(i) + answer);
      if (enter && i == 9) steps.push_back("key:Alt+X");
    }
    steps.push_back(std::string("key:Ctrl+F1") + answer);
    for (int k = 2; k <= 12; ++k) {
      steps.push_back("key:F" + std::to_string(k) + answer);
      if (enter && k == 10) steps.push_back("key:Alt+X");
    }
  }
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/toolbar");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  // At 1024 x 768 every button shows its whole caption.
  std::istringstream lines(done[0].err);
  int buttons = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("VRN_TEST_BUTTON: ", 0) != 0) continue;
    ++buttons;
    const std::vector<std::string> f = Fields(line.substr(17));
    ASSERT_GE(f.size(), 4u) << line;
    EXPECT_EQ(f[1], "fits=1") << line;
    EXPECT_EQ(f[2], f[3]) << line;
  }
  EXPECT_EQ(buttons, 12);
}

// Each button of the default tool bar shows its whole caption on a screen of each width the
// default fonts are chosen by, its font made smaller where the caption needs it (before, a
// caption wider than its button was cut short: "F8 - Verses to Clip...").
TEST(SweepToolBar, EveryCaptionIsShownWholeOnEveryScreenWidth) {
  const std::vector<std::string> captions = {
      "0 | fits=1 | Ctrl+F1 - Passage",        "1 | fits=1 | F2 - View Note",
      "2 | fits=1 | F3 - Library",             "3 | fits=1 | F4 - Maps",
      "4 | fits=1 | F5 - Bookmarks",           "5 | fits=1 | F6 - Desktops",
      "6 | fits=1 | F7 - Search",              "7 | fits=1 | F8 - Verses to Clipboard",
      "8 | fits=1 | F9 - Selection Preferences", "9 | fits=1 | F10 - Edit Note",
      "10 | fits=1 | F11 - Edit Verse List",   "11 | fits=1 | F12 - Print"};
  const struct {
    int width, height;
  } screens[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
  for (const auto& screen : screens) {
    const std::string name = "toolbar-" + std::to_string(screen.width);
    vrntest::TSweepRun run(name);
    const std::string ready = run.Prepare();
    ASSERT_TRUE(ready.empty()) << ready;
    vrntest::TSweepOptions o;
    o.screenWidth = screen.width;
    o.screenHeight = screen.height;
    o.shots = vrntest::ScreenshotFolder("commands/" + name);
    const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"toolbar"}, o);
    ASSERT_EQ(done.size(), 1u) << screen.width;
    std::vector<std::string> shown;
    std::istringstream lines(done[0].err);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("VRN_TEST_BUTTON: ", 0) == 0) {
        const std::vector<std::string> f = Fields(line.substr(17));
        ASSERT_GE(f.size(), 3u) << line;
        shown.push_back(f[0] + " | " + f[1] + " | " + f[2]);
      }
    EXPECT_EQ(shown, captions) << screen.width << " x " << screen.height;
  }
}

}  // namespace
